// The lock over the main window: what brings it, what it keeps out, and what takes it off.
#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "host/log/Records.h"
#include "host/system/Process.h"
#include "mainwnd/FCTrayIcon.h"
#include "sdk/FamilyLibraries.h"
#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/Journey.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using Records = std::vector<ActionRecord>;

constexpr int kWhiteListContainer = 1014;
constexpr int kConfigContainer = 1017;

// Answers as a scan of the data manager's wants, and is never done.
struct QuietScanHandler : ICSScanHandler {
  int OnScanProgress(int, int, int) override { return 1; }
  void OnScanEnd(int, int) override {}
};

class Lock : public MainWindowFixture {
 protected:
  bool IsLocked() const { return IsElementVisible(Find(kLockOverlay)); }

  // The page container on show; 0 for none.
  int ShownContainer() const {
    for (const int id : {1014, 1015, 1016, 1017, 1019}) {
      if (IsElementVisible(Find(id))) return id;
    }
    return 0;
  }

  // Starts a scan of one file that never ends; the test stops it.
  void StartEndlessScan(const wchar_t* folderName) {
    const CString folder = WorkPath(folderName);
    WriteEndlessFile(folder + L"\\big.exe");
    const wchar_t* roots[] = {folder.GetString()};
    ASSERT_EQ(m_main->GetLocalDataMgr()->StartScan(&m_scanHandler, roots, 1, 0, 0), kTaskAccepted);
  }

  static CString IssueCode() {
    wchar_t code[32] = {};
    EXPECT_TRUE(GetSubInterface<IOtpVerifier>(GetHostSetting())->GetCode(code, 32));
    return code;
  }

  QuietScanHandler m_scanHandler;
};

// First, while this process has not loaded the library and the file can still be taken away.
TEST_F(Lock, ComesWithTheIdleTimeAlsoWithoutADataManager) {
  const ScopedFile absent(Installed(L"ZizAvazoz\\rudozo\\LocalDataMgr.dll"), std::nullopt);
  Open();
  ASSERT_EQ(m_main->GetLocalDataMgr(), nullptr);
  LetIdleTimePass();
  EXPECT_TRUE(IsLocked());
  EXPECT_TRUE(FindLoginDialog());
}

TEST_F(Lock, ComesWithTheIdleTimeAndTakesTheUserOffTheSharedBlockForGood) {
  const DWORD id = AddAccount(L"值班员", kRoleAlarms);
  Open(L"值班员");
  EXPECT_FALSE(IsLocked());
  LetIdleTimePass(9 * 60);  // The limit is ten minutes.
  EXPECT_FALSE(IsLocked());
  EXPECT_EQ(ReadSignedInUser(), id);

  LetIdleTimePass();
  EXPECT_TRUE(IsLocked());
  EXPECT_TRUE(FindLoginDialog());
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);
  LetIdleTimePass();

  // The services' news of the accounts finds the user still there, and tells nobody.
  SendMessageW(*m_main, UM_USER_CHANGED, 0, 0);
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);
  EXPECT_TRUE(IsLocked());
  EXPECT_EQ(m_records.List(), (Records{{L"登录", L"成功", L"登录超时", L"值班员", kRoleAlarms}}));
}

// A scan would lose its user's answers to the lock, and a limit of 0 is the host's "never".
TEST_F(Lock, WaitsForTheEndOfEveryScanAndNeverComesWithoutALimit) {
  Open();
  SettingsStore().Set(kIdleLockSetting, 0);
  LetIdleTimePass();
  EXPECT_FALSE(IsLocked());
  SettingsStore().Set(kIdleLockSetting, kIdleLockSetting.initial);

  m_main->SetScanning(true);
  LetIdleTimePass();
  EXPECT_FALSE(IsLocked());
  m_main->SetScanning(false);

  ASSERT_NO_FATAL_FAILURE(StartEndlessScan(L"endless-idle"));
  LetIdleTimePass();
  EXPECT_FALSE(IsLocked());
  m_main->GetLocalDataMgr()->Stop();

  LetIdleTimePass();
  EXPECT_TRUE(IsLocked());
  EXPECT_EQ(m_records.List(), (Records{{L"登录", L"成功", L"登录超时", L"sysadmin", 31}}));
}

TEST_F(Lock, LetsNoClickKeyOrRequestPastItUntilSomebodySignsIn) {
  Open();
  LetIdleTimePass();
  const HWND dialog = FindLoginDialog();
  ASSERT_TRUE(dialog);
  const NewRecords sinceLock;

  for (const int tab : {kAlarmTab, kLogTab, kConfigTab}) {
    ClickAt(*m_main, GetElement(*m_main, tab).Center());
  }
  SetForegroundWindow(*m_main);
  for (const WORD key : {VK_TAB, VK_SPACE, VK_RETURN, VK_TAB, VK_RETURN})
    PressKey(key);
  // The console's scan tasks are not for a user, and do run.
  for (const UINT request :
       {UM_OPEN_MAIN_PANEL, UM_OPEN_WHITELIST_MANAGE, UM_OPEN_SETTING, UM_SHOW_MAIN}) {
    SendMessageW(*m_main, request, 0, 0);
  }
  PumpPendingMessages();

  EXPECT_TRUE(IsLocked());
  EXPECT_EQ(ShownContainer(), kWhiteListContainer);
  EXPECT_EQ(FindLoginDialog(), dialog);
  EXPECT_EQ(FindWindowExW(nullptr, dialog, WC_DIALOG, L"登录"), nullptr);
  EXPECT_FALSE(FindWindowW(kSettingWindowClass, nullptr));
  EXPECT_TRUE(sinceLock.List().empty());

  EnterCredentials(dialog, L"sysadmin", GetAdminPassword());
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsLocked());
  ClickElement(*m_main, kConfigTab);
  EXPECT_EQ(ShownContainer(), kConfigContainer);
}

TEST_F(Lock, ComesWhenTheServicesDeleteTheSignedInAccount) {
  AddAccount(L"临时工", kRoleAlarms);
  Open(L"临时工");
  ServiceCtl(L"user delete 临时工");
  ASSERT_TRUE(WaitUntil([&] { return IsLocked(); }));
  EXPECT_EQ(g_pLogonUsr, nullptr);
  EXPECT_TRUE(FindLoginDialog());
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);
  EXPECT_EQ(m_records.List(),
            (Records{{L"退出登录", L"成功", L"用户被删除", L"临时工", kRoleAlarms}}));
}

// No news from the services: the window finds out when it next looks the user up.
TEST_F(Lock, ComesWhenATabFindsTheAccountGone) {
  AddAccount(L"临时工", kRoleAlarms);
  Open(L"临时工");
  ASSERT_TRUE(SettingsStore().DeleteAccount(L"临时工"));
  ClickElement(*m_main, kAlarmTab);
  EXPECT_TRUE(IsLocked());
  EXPECT_EQ(g_pLogonUsr, nullptr);
  EXPECT_EQ(ShownContainer(), kWhiteListContainer);
  EXPECT_TRUE(FindLoginDialog());
}

TEST_F(Lock, IsUpAtTheStartForNobodyAndAOneTimePasswordTakesItOff) {
  ASSERT_TRUE(SettingsStore().Set(kOtpSignInSetting, 1));
  Open(nullptr);
  EXPECT_TRUE(IsLocked());
  ASSERT_TRUE(FindLoginDialog());
  EXPECT_FALSE(m_main->CanQuitProcess());

  const CString code = IssueCode();
  EnterCredentials(FindLoginDialog(), L"维修工", code);
  EXPECT_FALSE(FindLoginDialog());
  EXPECT_FALSE(IsLocked());
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);
  // The end of a console's scan must not close this user's window.
  EXPECT_FALSE(m_main->CanQuitProcess());
  EXPECT_EQ(m_records.List(),
            (Records{{L"登录", L"成功", L"登录用户:维修工", L"维修工", kOtpRole}}));

  // Once only.
  LetIdleTimePass();
  ScriptedMessageBoxes boxes;
  EnterCredentials(FindLoginDialog(), L"维修工", code);
  EXPECT_EQ(boxes.Take(), std::vector<CString>{L"账号或密码错误，请重新输入！"});
  EXPECT_TRUE(IsLocked());
  SettingsStore().Set(kOtpSignInSetting, 0);
}

TEST_F(Lock, ComesBackWithItsDialogWhenAnExitIsRefused) {
  Open();
  LetIdleTimePass();
  ASSERT_NO_FATAL_FAILURE(StartEndlessScan(L"endless"));

  ScriptedMessageBoxes boxes;
  boxes.agree = false;
  SendMessageW(FindLoginDialog(), WM_CLOSE, 0, 0);
  PumpPendingMessages();
  EXPECT_EQ(boxes.Take(), std::vector<CString>{L"正在进行白名单扫描，确定要退出吗？"});
  EXPECT_TRUE(IsWindow(*m_main));
  EXPECT_TRUE(IsLocked());
  EXPECT_TRUE(FindLoginDialog());
  m_main->GetLocalDataMgr()->Stop();
}

// Minimised, the window takes its sign-in dialog along. Restored from the notification area or
// by another program, it must bring it back, or nobody could sign in again.
TEST_F(Lock, BringsItsDialogBackWhenTheWindowIsRestored) {
  Open();
  LetIdleTimePass();
  const HWND dialog = FindLoginDialog();
  ASSERT_TRUE(IsWindowVisible(dialog));
  SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(IsWindowVisible(dialog));
  ShowWindow(*m_main, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(dialog));

  // During a scan the window goes to the notification area instead.
  ASSERT_NO_FATAL_FAILURE(StartEndlessScan(L"endless"));
  SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(IsWindowVisible(*m_main));
  const HWND icon = FindWindowOfProcess(L"uis_tray_icon_notify", GetCurrentProcessId());
  ASSERT_TRUE(icon);
  SendMessageW(icon, UM_TRAYICON_CALLBACK, 0, WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(*m_main));
  EXPECT_TRUE(IsWindowVisible(dialog));
  m_main->GetLocalDataMgr()->Stop();
}

}  // namespace
