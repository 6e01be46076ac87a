#include "update/dialog/UpdateDlg.h"

#include "host/log/MyLog.h"
#include "ui/engine/Elements.h"
#include "update/StatusBar.h"
#include "update/button/UpdateButtonCtrl.h"
#include "update/button/UpdateTipsWnd.h"

CUpdateDlg* CUpdateDlg::GetInstance() {
  static CUpdateDlg instance;
  return &instance;
}

HWND CUpdateDlg::GetHostHwnd() const {
  return m_pContent ? GetElementWindow(m_pContent->layout.root) : nullptr;
}

LRESULT CUpdateDlg::Notify(UINT message, WPARAM wParam, LPARAM) {
  SendToUiThread(m_lifetime, [&] {
    if (m_hWnd) OnAgentMessage(message, wParam);
  });
  return 1;
}

void CUpdateDlg::OnAgentMessage(UINT message, WPARAM wParam) {
  switch (message) {
    case UM_UPDATE_BEGIN:
      return m_flow.OnUpdateBegin(static_cast<int>(wParam));
    case UM_UPDATE_MODULE:
      return m_flow.OnUpdateModule();
    case UM_UPDATE_FINISHED:
      return OnUpdateFinished(static_cast<int>(wParam));
    case UM_UPDATE_REQUEST_SENT:
      CUpdateTipsWnd::GetInstance()->Notify(UM_TIPS_PREPARING, 0, 0);
      return;
    case UM_POLICY_END:
      return OnPolicyUpdateEnd(static_cast<int>(wParam));
  }
}

void CUpdateDlg::Show(HWND owner) {
  const bool hasOwner = ::IsWindow(owner);
  if (!m_hWnd) Create(hasOwner ? owner : nullptr);
  if (!m_hWnd || !hasOwner) return;

  if (std::exchange(m_bClosed, false)) {
    SetState(UpdateState::kChecking);
    CenterWindow();
  }
  // A window without its layout would be an empty frame; the update button tells the end.
  if (!m_pContent) return;
  ShowWindow(m_hWnd, SW_SHOW);
  BringWindowToTop(m_hWnd);
}

BOOL CUpdateDlg::IsVisible() const {
  return m_pContent && IsWindowVisible(m_hWnd);
}

LRESULT CUpdateDlg::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  g_hUpdateDlgWnd = m_hWnd;
  const BOOL built = BuildUi();
  if (built) {
    CenterWindow();
    CreatePages();
    m_pContent->adviser.Advise(Find(kBottomButton), this);
    m_pContent->adviser.Advise(Find(kPolicyButton), this);
  }
  // Without content too: the request goes out all the same, and its time-out must end it.
  SetState(m_flow.GetState());
  if (built && m_pSubject) m_pSubject->OnTick();
  return built;
}

LRESULT CUpdateDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  m_policyTimeout.Stop();
  m_awaitedDialog.Forget();
  m_flow.Reset();
  m_pContent.reset();
  m_bClosed = m_bPolicyUpdating = false;
  g_hUpdateDlgWnd = nullptr;
  return 0;
}

void CUpdateDlg::OnUpdateFinished(int code) {
  m_flow.OnUpdateFinished(code);
  // Nobody can put away a dialog that cannot be seen, so the next request is a new one.
  if (!m_pContent && m_flow.IsOver()) {
    m_flow.Reset();
    m_bClosed = true;
  }
}

void CUpdateDlg::OnUpdateTimeout() {
  StopTimeout();
  LogTrace(L"update time out");
  if (m_pSubject) m_pSubject->StopUpdate(TRUE);
  OnUpdateFinished(kUpdateFailed);
}

// A click that another program posts reaches the window behind the lock too.
UINT CUpdateDlg::OnElementClick(int id, IDispatch*) {
  if (!IsWindowVisible(m_hWnd) || IsOwnerLocked()) return 0;
  if (id == kBottomButton) OnBottomButton();
  if (id == kPolicyButton) BeginPolicyUpdate();
  return 0;
}

void CUpdateDlg::OnBottomButton() {
  IRawUpdateBasePage* page = m_pContent->currentPage;
  if (!page || page->OnClose()) HideToBackground();
}

LRESULT CUpdateDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
  m_flow.IsOver() ? HideToBackground() : HideWindow();
  return 0;
}

void CUpdateDlg::HideWindow() {
  ShowWindow(m_hWnd, SW_HIDE);
  CloseMainIfNoWindowVisible();
}

void CUpdateDlg::HideToBackground() {
  m_flow.Reset();
  EndPolicyRequest();
  if (UpdateButtonCtrl::GetInstance()->GetState() != UpdateButtonCtrl::kHidden) {
    SetStatusBarState(kStatusIdle);
  }
  m_bClosed = true;
  HideWindow();
}

// An update goes on behind the lock, and the update button brings the dialog back after it.
LRESULT CUpdateDlg::OnOwnerLocked(UINT, WPARAM, LPARAM, BOOL&) {
  ShowWindow(m_hWnd, SW_HIDE);
  return 0;
}

// The system shows an owned window again when its owner is restored, locked or not, with content
// or without.
LRESULT CUpdateDlg::OnShowing(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (IsOwnerLocked() || !m_pContent) KeepOffTheScreen(message, wParam, lParam);
  handled = FALSE;
  return 0;
}

// The update button raises the dialog even while its message box is open.
LRESULT CUpdateDlg::OnRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  m_awaitedDialog.OnMessage(m_hWnd, message, wParam, lParam);
  return 0;
}

void CUpdateDlg::SetStatusBarState(int state) {
  if (g_pStatusBar) g_pStatusBar->SetUpdateState(state);
}

void CUpdateDlg::ShowPercentInTips(int percent) {
  CUpdateTipsWnd::GetInstance()->Notify(UM_TIPS_UPDATING_APP, static_cast<WPARAM>(percent), 0);
}

void CUpdateDlg::AnnounceResult(int code) {
  if (!IsVisible()) UpdateButtonCtrl::GetInstance()->ShowUpdateResult(TRUE, code);
}
