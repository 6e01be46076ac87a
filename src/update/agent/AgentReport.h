// Reading what the update agent sends. Nothing about a body is taken on trust.
#pragma once

#include <optional>
#include <string_view>

#include "platform/window/String.h"

// Far beyond anything that the agent has to say.
constexpr size_t kMaxAgentBodyBytes = 64 * 1024;

struct AgentReport {
  int moduleCount = 0;
  int result = 0;
  CString detail;
};

// The body up to its terminator, which it need not have.
std::string_view GetAgentText(const char* body, UINT length);

// Nothing for a text that is too long, is not JSON in UTF-8, or has no known sender.
std::optional<AgentReport> CheckUpdateData(std::string_view text);

// The UpdateResult of a report that ends an update; logs the reason.
int GetFinishCode(const AgentReport& report);
