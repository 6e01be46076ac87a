#include "update/dialog/PolicyStatus.h"

#include "update/version/VersionText.h"

namespace {

constexpr wchar_t kQueryFailedKey[] = L"IDS_POLICY_QUERY_FAIL";
constexpr wchar_t kUpdateFailedKey[] = L"IDS_POLICY_UPDATE_FAIL";

}  // namespace

bool PolicyStatus::Set(PolicyUpdateState state, const CString& text) {
  if (m_state == PolicyUpdateState::kUpdateFailed || (state == m_state && text == m_text)) {
    return false;
  }
  m_state = state;
  m_text = text;
  return true;
}

PolicyStatus::Value PolicyStatus::GetValue() const {
  if (m_state == PolicyUpdateState::kQueryFailed) return {{}, kQueryFailedKey};
  if (m_state != PolicyUpdateState::kQueried || m_text.IsEmpty()) return {{}, kUpdateFailedKey};

  wchar_t* end = nullptr;
  const int64_t seconds = wcstoll(m_text, &end, 10);
  if (end == m_text.GetString() || !CString(end).Trim().IsEmpty()) return {{}, kQueryFailedKey};

  const CString time = FormatLocalDateTime(seconds);
  return {time, time.IsEmpty() ? kUpdateFailedKey : nullptr};
}
