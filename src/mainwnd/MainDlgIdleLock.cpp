// The lock. It is on whenever nobody is signed in, and only the sign-in dialog takes it off.
#include <ctime>

#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "mainwnd/MainDlg.h"
#include "ui/UiSession.h"

namespace {

constexpr DWORD kPauseAfterScanMs = 2000;

// A message box or a picker that was left open would let anybody answer for the absent user.
BOOL CALLBACK CancelModalWindowProc(HWND window, LPARAM) {
  const HWND owner = GetWindow(window, GW_OWNER);
  if (IsWindowVisible(window) && IsWindowEnabled(window) && owner && !IsWindowEnabled(owner)) {
    PostMessageW(window, WM_CLOSE, 0, CLOSE_FOR_LOCK);
  }
  return TRUE;
}

}  // namespace

void CMainDlg::CheckIdleLock() {
  if (m_bScanning || (m_pLocalDataMgr && m_pLocalDataMgr->GetTaskState() != kTaskIdle)) {
    m_bWasBusy = true;
    return;
  }
  if (std::exchange(m_bWasBusy, false)) Sleep(kPauseAfterScanMs);

  DWORD minutes = 0;
  if (IHostSetting* settings = GetHostSetting()) settings->GetIdleLockMinutes(&minutes);
  if (minutes == 0 || _time64(nullptr) - g_tLastMouseMove < int64_t{minutes} * 60) return;

  if (LockForIdle()) LogAction(L"登录", kSucceeded, L"登录超时");
  ResetIdleTime();
}

// False when it was locked already, or the sign-in dialog could not be opened. g_pLogonUsr stays,
// for the records, until somebody tries to sign in.
bool CMainDlg::LockForIdle() {
  if (m_bLocked) return false;
  SetLocked(true);

  SendToChildWindows(WM_CLOSE, CLOSE_FOR_LOCK);
  CloseSettingCenter();
  SendLoginTimeout();
  EnumThreadWindows(GetCurrentThreadId(), CancelModalWindowProc, 0);
  PublishSignedInUser(RudozoSharedInfo::kNobody);
  return OpenLoginDialog();
}

void CMainDlg::Unlock() {
  SetLocked(false);
  ResetIdleTime();  // Signing in needs no mouse.
  ReshowCurrentPage();
}

void CMainDlg::SetLocked(bool locked) {
  m_bLocked = locked;
  // The tips windows were added after the overlay, and would lie over it.
  if (locked && m_pLockOverlay) m_content.root->AppendChild(m_pLockOverlay);
  SetElementVisible(m_pLockOverlay, locked);
}

// True when the sign-in dialog has just been put in front, and the caller is to do nothing else.
// One that is open already comes in front again: under Wine a click on the window, or its restore,
// can put the window over it.
bool CMainDlg::ShowLoginIfNeeded() {
  if (!m_bLocked) return false;
  if (m_loginDlg.IsWindow()) {
    m_loginDlg.ShowDialog(TRUE);
  } else {
    OpenLoginDialog();
  }
  return true;
}

bool CMainDlg::OpenLoginDialog() {
  if (m_bClosing || !m_loginDlg.Create(m_hWnd)) return false;
  m_loginDlg.ShowDialog(TRUE);
  return true;
}

LRESULT CMainDlg::OnShowMain(UINT, WPARAM, LPARAM, BOOL&) {
  ShowLoginIfNeeded();
  return 0;
}

// An account, or a one-time password.
bool CMainDlg::IsSignedIn() {
  return g_pLogonUsr || g_bOtpLogin;
}

bool CMainDlg::CanQuitProcess() const {
  return !IsSignedIn() && !m_loginDlg.IsWindow();
}

LRESULT CMainDlg::OnUpdateLoginUser(UINT, WPARAM, LPARAM, BOOL&) {
  LogTrace(L"CMainDlg::OnUpdateLoginUser(), receive CMD UpdateLoginUser, user:%s....",
           UiSession::Instance().GetUserName());
  if (ILogonUser* user = RefreshLogonUser()) {
    if (!m_bLocked) PublishSignedInUser(user->GetUserId());
    LogTrace(L"CMainDlg::OnUpdateLoginUser(), g_pLogonUsr is not null.%s...", user->GetUserName());
  }
  ApplyUserRights();
  return 0;
}

// Reads the session's account again, and signs its user out when it is gone. Null without one.
ILogonUser* CMainDlg::RefreshLogonUser() {
  UiSession& session = UiSession::Instance();
  IHostSetting* settings = GetHostSetting();
  if (session.GetUserName().IsEmpty() || !settings) return nullptr;

  ILogonUser* user = nullptr;
  settings->GetUserByName(session.GetUserName(), &user);
  // A new account under the old name is somebody else's.
  if (user && (!g_pLogonUsr || user->GetUserId() == g_pLogonUsr->GetUserId())) {
    if (g_pLogonUsr) SetLogonUser(user);
    return user;
  }

  LogTrace(L"CMainDlg::OnUpdateLoginUser(), g_pLogonUsr is null....");
  LogAction(L"退出登录", kSucceeded, L"用户被删除");
  SetLogonUser(nullptr);
  session.SetUserName(L"");
  LockForIdle();
  return nullptr;
}

bool CMainDlg::CanPopup() const {
  return !m_bLocked && !FindWindowW(L"ZelmHIPSClass", nullptr);
}
