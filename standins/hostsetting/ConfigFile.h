// A configuration for one host and one of its one-time codes. The file is UTF-8: a first line that
// names the format, a second with an HMAC-SHA-256 of the rest under the host's key, then lines of
// three fields with tabs between them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/window/String.h"

struct HostConfig {
  CString code;
  int hours = 0;  // From the code's issue; 0 is no limit.
  std::map<CString, int> settings;
  std::map<CString, int> devices;
};

std::string WriteConfigFile(const HostConfig& config, std::string_view key);

bool IsConfigFile(std::string_view bytes);

// Nothing for a file that was changed, or made with another key.
std::optional<HostConfig> ReadConfigFile(std::string_view bytes, std::string_view key);
