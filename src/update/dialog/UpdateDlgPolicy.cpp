// The update dialog's policy line and its button.
#include "host/log/MyLog.h"
#include "ui/engine/Elements.h"
#include "ui/engine/UiThread.h"
#include "update/StatusBar.h"
#include "update/agent/UpdateIpc.h"
#include "update/dialog/UpdateDlg.h"

namespace {

constexpr UINT kPolicyTimeoutMs = 60000;
constexpr int kGapBeforeButton = 4;

}  // namespace

// The lambda captures its arguments by reference, so it must have run before this method returns.
void CUpdateDlg::SetPolicyState(PolicyUpdateState state, const wchar_t* text) {
  SendToUiThread(m_lifetime, [&] {
    if (m_policy.Set(state, text)) RefreshPolicyText();
  });
}

void CUpdateDlg::BeginPolicyUpdate() {
  LogTrace(L"policy update begin...");
  // The flag goes up before the request is sent, because OnPolicyUpdateEnd ignores any result
  // while it is down. A failed send then ends like a failed update and starts no time-out.
  SetPolicyUpdating(true);
  if (!CUpdateIpc::GetInstance()->SendPolicyUpdateMsg()) return OnPolicyUpdateEnd(0);
  m_policyTimeout.Start(kPolicyTimeoutMs, [this] { OnPolicyTimeout(); });
}

void CUpdateDlg::OnPolicyUpdateEnd(int result) {
  LogTrace(L"receive policy update end.");
  // The first end to arrive clears the flag, so a time-out that fires after the answer, or an
  // answer after the time-out, stops here.
  if (!m_bPolicyUpdating) return LogTrace(L"OnPolicyUpdateEnd: update not started, won't process");

  if (result == 0) {
    SetPolicyState(PolicyUpdateState::kUpdateFailed, nullptr);
  } else {
    m_policy.SetUpdated();
    if (g_pStatusBar) g_pStatusBar->WakePollThread();
  }
  SetPolicyUpdating(false);
}

void CUpdateDlg::OnPolicyTimeout() {
  m_policyTimeout.Stop();
  LogTrace(L"update policy time out");
  OnPolicyUpdateEnd(0);
}

// The dialog has been put away, and hears no answer until it is shown again: one that comes
// meanwhile, or none, is no failure.
void CUpdateDlg::EndPolicyRequest() {
  m_policyTimeout.Stop();
  // Lowering the flag makes OnPolicyUpdateEnd drop a late answer. m_policy is left alone, so the
  // line keeps its text.
  if (m_bPolicyUpdating) SetPolicyUpdating(false);
}

void CUpdateDlg::SetPolicyUpdating(bool updating) {
  m_bPolicyUpdating = updating;
  // Button and mark share one place, so exactly one of them is to be visible.
  SetElementVisible(Find(kPolicyButton), !updating);
  SetElementVisible(Find(kPolicyMark), updating);
}

void CUpdateDlg::RefreshPolicyText() {
  const auto line = QueryAs<Iplexa>(Find(kPolicyLine));
  const auto button = Find(kPolicyButton);
  const auto mark = Find(kPolicyMark);
  // Also covers a missing m_pContent, for which Find gives null.
  if (!line || !button || !mark) return;

  const CUpdateResMgr& texts = m_pContent->texts;
  // A key, where there is one, takes precedence over the time.
  const auto [time, key] = m_policy.GetValue();
  line->SetNotify(TRUE);
  SetElementText(line,
                 texts.FormatString(L"IDS_POLICY_UPDATE_TIME", key ? texts.GetString(key) : time));
  RedrawElement(GetParentElement(line));

  RECT rect = GetElementRect(button);
  // Measured after the new text is set. With the line ending at 200 and the button at 150, the
  // shift is 54 and the button begins at 204, its width unchanged.
  OffsetRect(&rect, GetElementRect(line).right + kGapBeforeButton - rect.left, 0);
  SetElementRect(button, rect);
  SetElementRect(mark, rect);
}
