#include "update/agent/AgentReport.h"

#include "host/log/MyLog.h"
#include "host/text/Json.h"
#include "sdk/UpdateAgent.h"
#include "update/Observers.h"

namespace {

constexpr struct {
  const char* detail;
  const wchar_t* reason;
  UpdateResult code;
} kRefusals[] = {
    {kDetailAdminUnreachable, L"can not connect admin", kUpdateAdminUnreachable},
    {kDetailInternetUnreachable, L"can not connect internet", kUpdateInternetUnreachable},
    {kDetailPoliciesUpdating, L"strategyUpdating", kUpdatePoliciesBusy},
};

bool IsUtf8(std::string_view bytes) {
  return ToUtf8(FromUtf8(bytes)) == bytes;
}

bool IsNamed(const CString& text, const char* name) {
  return text.CompareNoCase(FromUtf8(name)) == 0;
}

int CountItems(const CString& list) {
  return list.IsEmpty() ? 0 : static_cast<int>(std::ranges::count(list.View(), L',')) + 1;
}

// Unlike _wtoi, wcstol does not wrap a huge number round to one that means success.
int ReadResult(const Json::Value& object) {
  return wcstol(GetJsonString(object, "result"), nullptr, 10);
}

}  // namespace

std::string_view GetAgentText(const char* body, UINT length) {
  const std::string_view bytes(body, length);
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<AgentReport> CheckUpdateData(std::string_view text) {
  Json::Value root;
  if (text.size() > kMaxAgentBodyBytes || !IsUtf8(text) || !ParseJsonText(text, root)) {
    return std::nullopt;
  }

  const CString sender = GetJsonString(root, "src");
  if (IsNamed(sender, kSenderUpdater)) {
    return AgentReport{CountItems(GetJsonString(root, "module")), ReadResult(root),
                       GetJsonString(root, "detail")};
  }
  Json::Value data;
  if (IsNamed(sender, kSenderNetAgent) && GetJsonObjectMember("data", root, data) &&
      !data.empty()) {
    return AgentReport{0, ReadResult(data), {}};
  }
  return std::nullopt;
}

int GetFinishCode(const AgentReport& report) {
  for (const auto& refusal : kRefusals) {
    if (!IsNamed(report.detail, refusal.detail)) continue;
    LogTrace(L"update finish -- %s", refusal.reason);
    return refusal.code;
  }
  if (report.result != kUpdateDone || report.moduleCount > 0) return report.result;

  LogTrace(L"update finish -- not need update");
  return kUpdateNothingNew;
}
