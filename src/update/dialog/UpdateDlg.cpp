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

LRESULT CUpdateDlg::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd) SendMessageW(m_hWnd, message, wParam, lParam);
  return 1;
}

void CUpdateDlg::Show(HWND owner) {
  const bool hasOwner = ::IsWindow(owner);
  if (!m_hWnd) Create(hasOwner ? owner : nullptr);
  if (!m_hWnd || !hasOwner) return;

  if (std::exchange(m_bClosed, false)) {
    SetState(UpdateState::kChecking);
    CenterWindow();
  }
  ShowWindow(m_hWnd, SW_SHOW);
  BringWindowToTop(m_hWnd);
}

LRESULT CUpdateDlg::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  if (!BuildUi()) return 0;

  CenterWindow();
  CreatePages();
  m_pContent->adviser.Advise(Find(kBottomButton), this);
  m_pContent->adviser.Advise(Find(kPolicyButton), this);
  SetState(m_flow.GetState());
  if (m_pSubject) m_pSubject->OnTick();
  g_hUpdateDlgWnd = m_hWnd;
  return 1;
}

LRESULT CUpdateDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  KillTimer(m_hWnd, kPolicyTimer);
  m_awaitedDialog.Forget();
  m_flow.Reset();
  m_pContent.reset();
  m_bClosed = m_bPolicyUpdating = false;
  g_hUpdateDlgWnd = nullptr;
  return 0;
}

LRESULT CUpdateDlg::OnUpdateBegin(UINT, WPARAM modules, LPARAM, BOOL&) {
  m_flow.OnUpdateBegin(static_cast<int>(modules));
  return 0;
}

LRESULT CUpdateDlg::OnUpdateModule(UINT, WPARAM, LPARAM, BOOL&) {
  m_flow.OnUpdateModule();
  return 0;
}

LRESULT CUpdateDlg::OnUpdateFinished(UINT, WPARAM code, LPARAM, BOOL&) {
  m_flow.OnUpdateFinished(static_cast<int>(code));
  return 0;
}

LRESULT CUpdateDlg::OnRequestSent(UINT, WPARAM, LPARAM, BOOL&) {
  return CUpdateTipsWnd::GetInstance()->Notify(UM_TIPS_PREPARING, 0, 0);
}

LRESULT CUpdateDlg::OnPolicyEnd(UINT, WPARAM result, LPARAM, BOOL&) {
  OnPolicyUpdateEnd(static_cast<int>(result));
  return 0;
}

LRESULT CUpdateDlg::OnTimer(UINT, WPARAM id, LPARAM, BOOL& handled) {
  if (id == kUpdateTimer) {
    OnUpdateTimeout();
  } else if (id == kPolicyTimer) {
    OnPolicyTimeout();
  } else {
    handled = FALSE;
  }
  return 0;
}

void CUpdateDlg::OnUpdateTimeout() {
  StopTimeout();
  LogTrace(L"update time out");
  if (m_pSubject) m_pSubject->StopUpdate(TRUE);
  PostMessageW(m_hWnd, UM_UPDATE_FINISHED, kUpdateFailed, 0);
}

UINT CUpdateDlg::OnElementClick(int id, IDispatch*) {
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

// The system shows an owned window again when its owner is restored, locked or not.
LRESULT CUpdateDlg::OnWindowPosChanging(UINT, WPARAM, LPARAM position, BOOL& handled) {
  if (IsOwnerLocked()) reinterpret_cast<WINDOWPOS*>(position)->flags &= ~SWP_SHOWWINDOW;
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
