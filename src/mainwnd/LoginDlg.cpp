#include "mainwnd/LoginDlg.h"

#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "host/text/MD5.h"
#include "mainwnd/LogonConf.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/SignInDelay.h"
#include "res/resource.h"
#include "ui/UiSession.h"

namespace {

constexpr int kUserEditId = 10904;
constexpr int kPasswordEditId = 10906;
constexpr int kLoginButtonId = 10907;
constexpr int kInputPanelId = 10908;

// A longer name is no account's; the edit takes no more, whatever the layout says.
constexpr int kMaxUserNameLength = 64;

constexpr wchar_t kLoginAction[] = L"登录";
constexpr wchar_t kDetailPrefix[] = L"登录用户:";

// Of this process, whichever of its sign-in dialogs they were made at. UI thread.
int g_nWrongSignIns = 0;

// Nothing for a password that the code page cannot hold: its characters would come out as "?" or
// as look-alikes, and it would open the account of another password.
std::optional<CString> MakeDigest(const CString& password) {
  const auto bytes = ToMultiByteExactly(password.View(), CP_THREAD_ACP);
  if (!bytes) return std::nullopt;
  return FromUtf8(MD5(*bytes).ToHexString()).MakeLower();
}

}  // namespace

CLoginDlg::CLoginDlg(CMainDlg* owner)
    : CPlexaDialog({.templateId = IDD_LOGIN,
                    .layout = L"LoginDlg.xml",
                    .kind = DialogFrame::kTopLevel,
                    .removedStyles = WS_MAXIMIZEBOX,
                    .addedStyles = DS_CENTER}),
      m_pOwner(owner) {}

void CLoginDlg::ShowDialog(BOOL show) {
  ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
  if (show) SetForegroundWindow(m_hWnd);
}

bool CLoginDlg::OnBeforeBuild() {
  ClearOtpUser();
  if (LoadHostSetting(&HostSettingHolder::Instance())) m_pHostSetting = GetHostSetting();
  return true;
}

bool CLoginDlg::BindElements() {
  const auto panel = GetElementById<IplexaContainer>(m_content.root, kInputPanelId, false);
  m_pLoginButton = GetElementById(panel, kLoginButtonId);
  m_pUserEdit = GetElementById<IplexaEdit>(panel, kUserEditId);
  m_pPasswordEdit = GetElementById<IplexaEdit>(panel, kPasswordEditId);
  if (!m_pLoginButton || !m_pUserEdit || !m_pPasswordEdit) return false;
  m_pUserEdit->SetMaxLength(kMaxUserNameLength);

  int tabOrder = 0;
  for (IplexaEdit* edit : {m_pUserEdit.Get(), m_pPasswordEdit.Get()}) {
    m_content.root->AppendChild(edit);
    edit->SetTabOrder(++tabOrder);
    SetElementVisible(edit, TRUE);
  }
  m_pLoginButton->SetTabOrder(++tabOrder);
  m_adviser.Advise(m_pLoginButton, this);
  return true;
}

void CLoginDlg::OnOpened() {
  SetWindowTextW(m_hWnd, L"登录");
  if (const auto stored = ReadLogonConf()) {
    SetEditText(m_pUserEdit, stored->user);
    SetEditText(m_pPasswordEdit, stored->password);
  }
  // Puts it in front even when this process may not take the foreground.
  for (const HWND order : {HWND_TOPMOST, HWND_NOTOPMOST}) {
    SetWindowPos(m_hWnd, order, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  }
}

void CLoginDlg::OnDestroyed() {
  m_answerDelay.Stop();
  m_pUserEdit.Release();
  m_pPasswordEdit.Release();
  m_pLoginButton.Release();
}

UINT CLoginDlg::OnElementClick(int id, IDispatch*) {
  if (id == kLoginButtonId) OnLogin();
  return 0;
}

void CLoginDlg::OnLogin() {
  if (m_answerDelay.IsRunning()) return;
  // Another program can put a longer text into the edit than it lets a person type.
  const CString name = GetEditText(m_pUserEdit).Left(kMaxUserNameLength).Trim(L" ");
  const CString password = GetEditText(m_pPasswordEdit);
  if (name.IsEmpty()) return;
  if (!m_pHostSetting) {
    LogTrace(L"登录窗口初始化HostSetting.dll 失败，确认HostSetting.dll是否正确");
    return;
  }

  const UINT delayMs = GetSignInDelayMs(g_nWrongSignIns);
  if (delayMs == 0) return Answer(name, password);
  SetElementEnabled(m_pLoginButton, FALSE);
  m_answerDelay.Start(delayMs, [this, name, password] {
    m_answerDelay.Stop();
    SetElementEnabled(m_pLoginButton, TRUE);
    Answer(name, password);
  });
}

void CLoginDlg::Answer(const CString& name, const CString& password) {
  SetLogonUser(nullptr);
  if (SignInAccount(name, password) || SignInWithOtp(name, password)) {
    g_nWrongSignIns = 0;
    CloseWithResult(kSignedIn);
  } else {
    ++g_nWrongSignIns;
    Refuse(name);
  }
}

bool CLoginDlg::SignInAccount(const CString& name, const CString& password) {
  const auto digest = MakeDigest(password);
  ILogonUser* user = nullptr;
  if (!digest || m_pHostSetting->Login(name, *digest, &user) != 1 || !user) return false;

  SetLogonUser(user);
  UiSession::Instance().SetUserName(name);
  PublishSignedInUser(user->GetUserId());
  LogAction(kLoginAction, kSucceeded, kDetailPrefix + name);
  return true;
}

bool CLoginDlg::SignInWithOtp(const CString& name, const CString& password) {
  const auto verifier = GetSubInterface<IOtpVerifier>(m_pHostSetting);
  if (!verifier || verifier->Login(name, password) != 1) return false;

  SetOtpUser(name);
  UiSession::Instance().SetUserName(L"");
  PublishSignedInUser(RudozoSharedInfo::kNobody);
  PushActionRecord(kLoginAction, kSucceeded, kDetailPrefix + name, name, kOtpRole);
  return true;
}

void CLoginDlg::Refuse(const CString& name) {
  ILogonUser* user = nullptr;
  m_pHostSetting->GetUserByName(name, &user);
  const int role = user ? static_cast<int>(user->GetRole()) : 0;
  PushActionRecord(kLoginAction, kFailed, kDetailPrefix + name, name, role);
  ShowUiMessageBox(nullptr, LoadText(IDS_WRONG_PASSWORD), kCaptionTip, MB_ICONHAND);
}

void CLoginDlg::CloseWithResult(int result) {
  DestroyWindow();
  if (!m_pOwner) {
    PostQuitMessage(result);
  } else if (result == kSignedIn) {
    m_pOwner->Unlock();
  } else if (const HWND owner = m_pOwner->GetHwnd()) {
    PostMessageW(owner, WM_CLOSE, 0, 0);
  }
}

bool CLoginDlg::CheckRoleName(const CString& user, const CString& password) {
  const wchar_t* complaint = nullptr;
  if (user.IsEmpty() || password.IsEmpty()) {
    complaint = L"输入信息不能为空！";
  } else if (user != L"sysadmin" && user != L"auditadmin" && user != L"accountadmin") {
    complaint = L"用户名不存在！";
  }
  if (complaint) ShowUiMessageBox(nullptr, complaint, kCaptionTip, MB_OKCANCEL);
  return !complaint;
}
