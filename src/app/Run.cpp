#include "app/Run.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "host/HostSettingHolder.h"
#include "host/Messages.h"
#include "host/SignInState.h"
#include "host/log/MyLog.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/dialogs/AboutDlg.h"
#include "mainwnd/dialogs/ImportConfigDlg.h"
#include "mainwnd/dialogs/OtpDlg.h"

namespace {

// Brings an open dialog of that name forward, in whichever process it is, or else runs one.
template <class Dialog>
int RunStandAlone(const wchar_t* name, UINT showMessage) {
  if (!ActivateRunningDialog(name, showMessage)) Dialog::GetInstance().DoModal();
  return 0;
}

void CloseRudozoSharedMemory() {
  if (ISharedMemory* memory = std::exchange(g_pSharedMemory, nullptr)) memory->Close();
}

// A message loop that the windows of this thread can find for as long as it exists.
class RegisteredLoop : public CMessageLoop {
 public:
  RegisteredLoop() { _Module.AddMessageLoop(this); }
  RegisteredLoop(const RegisteredLoop&) = delete;
  RegisteredLoop& operator=(const RegisteredLoop&) = delete;
  ~RegisteredLoop() { _Module.RemoveMessageLoop(); }
};

// The dialog's result; 0 when it cannot be created.
int RunLoginDialog() {
  RegisteredLoop loop;
  CLoginDlg dialog(nullptr);
  if (!dialog.Create(nullptr)) return 0;
  ShowWindow(dialog, SW_SHOW);
  return loop.Run();
}

// False when the window cannot be created.
bool RunMainDialog(StartMode mode) {
  if (mode == StartMode::kSettings) OpenSettingPanel(kGeneralSettingsPanel);
  if (mode == StartMode::kHiddenTask) LogTrace(L"receive server scan cmd, /ScanTask /Hide......");

  RegisteredLoop loop;
  CMainDlg dialog;
  if (!dialog.Create(nullptr)) return false;

  const bool hidden = mode == StartMode::kSettings || mode == StartMode::kHiddenTask;
  ShowWindow(dialog, hidden ? SW_HIDE : SW_SHOW);
  if (mode == StartMode::kWhiteListManager) dialog.PostOpenWhiteListManage();
  loop.Run();
  return true;
}

}  // namespace

int Run(const wchar_t* commandLine, int) {
  if (!commandLine) return 0;

  const StartMode mode = ChooseStartMode(commandLine);
  if (mode == StartMode::kAbout) return RunStandAlone<CAboutDlg>(L"关于", UM_SHOW_ABOUT);
  if (mode == StartMode::kOtp) return RunStandAlone<COtpDlg>(L"动态密码", UM_REFRESH_OTP);
  if (mode == StartMode::kImportConfig) {
    return RunStandAlone<CImportConfigDlg>(L"配置文件导入", UM_SHOW_IMPORT_CONFIG);
  }
  if (ForwardToRunningInstance() || mode == StartMode::kOnlyForward) return 0;

  if (!OpenRudozoSharedMemory()) return 0;
  const ScopeExit closeBlock(CloseRudozoSharedMemory);

  // The console's task needs nobody to be there.
  if (mode != StartMode::kHiddenTask && RunLoginDialog() != CLoginDlg::kSignedIn) return 0;
  return RunMainDialog(mode) ? 1 : 0;
}

BOOL OpenRudozoSharedMemory() {
  HostSettingHolder& holder = HostSettingHolder::Instance();
  if (!LoadHostSetting(&holder)) return TRUE;

  g_pSharedMemory = holder.m_pSharedMemory;
  if (!g_pSharedMemory->Create(RudozoSharedInfo::kName, RudozoSharedInfo::kSize)) {
    CloseRudozoSharedMemory();
    return FALSE;
  }
  // A new block is all zeros, and 0 may be somebody's id.
  PublishSignedInUser(RudozoSharedInfo::kNobody);
  return TRUE;
}
