#include "app/Run.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "host/HostSettingHolder.h"
#include "host/Messages.h"
#include "host/SignInState.h"

namespace {

struct StandAloneDialog {
  StartMode mode;
  const wchar_t* name;
  UINT showMessage;
};

constexpr StandAloneDialog kStandAloneDialogs[] = {
    {StartMode::kAbout, L"关于", UM_SHOW_ABOUT},
    {StartMode::kOtp, L"动态密码", UM_REFRESH_OTP},
    {StartMode::kImportConfig, L"配置文件导入", UM_SHOW_IMPORT_CONFIG},
};

void CloseRudozoSharedMemory() {
  if (ISharedMemory* memory = std::exchange(g_pSharedMemory, nullptr)) memory->Close();
}

}  // namespace

int Run(const wchar_t* commandLine, int) {
  if (!commandLine) return 0;

  const StartMode mode = ChooseStartMode(commandLine);
  for (const StandAloneDialog& dialog : kStandAloneDialogs) {
    if (dialog.mode != mode) continue;
    ActivateRunningDialog(dialog.name, dialog.showMessage);
    return 0;
  }
  if (ForwardToRunningInstance() || mode == StartMode::kOnlyForward) return 0;

  if (!OpenRudozoSharedMemory()) return 0;
  const ScopeExit closeBlock(CloseRudozoSharedMemory);
  return 0;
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
