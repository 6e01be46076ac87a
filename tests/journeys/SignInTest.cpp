// From the sign-in dialog to the main window and out again.
#include "host/text/Codecs.h"
#include "host/text/MD5.h"
#include "mainwnd/LogonConf.h"
#include "platform/window/Registry.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/HostSetting.h"
#include "sdk/Installation.h"
#include "tests/journeys/ScanJourney.h"
#include "tests/support/Journey.h"

namespace {

using Records = std::vector<ActionRecord>;

constexpr int kLoginButton = 10907;

TEST(SignIn, RefusesAWrongPasswordAndThenAdmitsTheRightOne) {
  const DWORD id = AddAccount(L"操作员", 6);
  const NewRecords records;
  Marvolt marvolt;
  const HWND dialog = marvolt.WaitForWindow(kLoginTitle);
  SaveScreenshot(dialog, L"login");

  // No click first: the name has the focus.
  TypeText(L"操作员");
  PressKey(VK_TAB);
  TypeText(L"wrong-secret");
  PressKey(VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(), L"账号或密码错误，请重新输入！");
  EnterCredentials(dialog, L"   ", L"ignored");
  EnterCredentials(dialog, L"nobody", GetAdminPassword());
  AnswerMessageBox();
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);

  const HWND main = marvolt.SignIn(L" 操作员 ");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main); }));
  EXPECT_EQ(ReadSignedInUser(), id);
  SaveScreenshot(main, L"main");
  EXPECT_EQ(marvolt.Exit(), 1);

  EXPECT_EQ(records.List(), (Records{{L"登录", L"失败", L"登录用户:操作员", L"操作员", 6},
                                     {L"登录", L"失败", L"登录用户:nobody", L"nobody", 0},
                                     {L"登录", L"成功", L"登录用户:操作员", L"操作员", 6},
                                     {L"退出", L"成功", L"退出主界面", L"操作员", 6}}));
  for (const CString& password : {CString(L"wrong-secret"), GetAdminPassword()}) {
    EXPECT_EQ(ReadProgramLog().FindNoCase(password), -1);
    EXPECT_EQ(ReadProgramLog().FindNoCase(FromUtf8(MD5(ToUtf8(password)).ToHexString())), -1);
  }
}

TEST(SignIn, ClosingTheDialogEndsTheProgramWithoutAMainWindow) {
  Marvolt clicked;
  ClickElement(clicked.WaitForWindow(kLoginTitle), SC_CLOSE);
  EXPECT_EQ(clicked.Wait(), 0);

  Marvolt told;
  EnterCredentials(told.WaitForWindow(kLoginTitle), L"sysadmin", L"");
  ASSERT_TRUE(WaitUntil(FindMessageBox));
  EXPECT_EQ(told.Exit(), 0);
}

// Answered with the mouse, as with the keys, a refusal leaves the typing in the password field.
TEST(SignIn, ARefusalAnsweredByClicksLeavesThePasswordReadyForTyping) {
  Marvolt marvolt;
  const HWND dialog = marvolt.WaitForWindow(kLoginTitle);
  TypeInto(dialog, kUserEdit, L"sysadmin");
  TypeInto(dialog, kPasswordEdit, L"wrong-secret");
  ClickElement(dialog, kLoginButton);
  EXPECT_EQ(AnswerMessageBox(), L"账号或密码错误，请重新输入！");
  ASSERT_TRUE(WaitUntil([&] { return !FindMessageBox() && GetForegroundWindow() == dialog; }));
  EXPECT_TRUE(GetElement(dialog, kPasswordEdit).focused);
  SaveScreenshot(dialog, L"login-refused");

  PressKey('A', VK_CONTROL);
  TypeText(GetAdminPassword());
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(marvolt.WaitForMainWindow()); }));
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST(SignIn, NobodyGetsInWithoutTheHostSettings) {
  const ScopedFile absent(Installed(L"ZizAvazoz\\rudozo\\HostSetting.dll"), std::nullopt);
  Marvolt marvolt;
  EnterCredentials(marvolt.WaitForWindow(kLoginTitle), L"sysadmin", GetAdminPassword());
  EXPECT_TRUE(WaitUntil([] { return ReadProgramLog().Find(L"确认HostSetting.dll是否正确") >= 0; }));
  EXPECT_EQ(marvolt.Exit(), 0);
}

TEST(SignIn, AStoredNameAndPasswordNeedOnlyTheButton) {
  constexpr char kKey[] = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, kLogonConfKeyValue, FromUtf8(kKey));
  const ScopedFile stored(
      Installed(L"ZizAvazoz\\rudozo\\__logon__.conf"),
      "sysadmin\t" + RC4EncryptToHex(ToUtf8(GetAdminPassword()).c_str(), kKey).value());
  Marvolt marvolt;
  ClickElement(marvolt.WaitForWindow(kLoginTitle), kLoginButton);
  ClickElement(marvolt.WaitForMainWindow(), SC_CLOSE);
  EXPECT_EQ(marvolt.Wait(), 1);
}

TEST(SignIn, TheSettingsSwitchOpensThePanelInPlaceOfTheWindowAndTheExitClosesIt) {
  Marvolt marvolt(L"/OpenSetting");
  const HWND main = marvolt.SignIn();
  ASSERT_TRUE(WaitUntil([] { return FindWindowW(kSettingWindowClass, L"设置中心——面板 22001"); }));
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_EQ(marvolt.Exit(), 1);
  EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kSettingWindowClass, nullptr); }));
}

TEST(SignIn, DeletingTheSignedInAccountLocksTheWindow) {
  AddAccount(L"临时工", kRoleAlarms);
  Marvolt marvolt;
  const HWND main = marvolt.SignIn(L"临时工");
  const NewRecords records;
  ServiceCtl(L"user delete 临时工");
  ASSERT_TRUE(WaitUntil([&] { return GetElement(main, kLockOverlay).visible; }));
  const HWND dialog = marvolt.WaitForWindow(kLoginTitle);
  EXPECT_EQ(ReadSignedInUser(), RudozoSharedInfo::kNobody);

  ClickAt(main, GetElement(main, kConfigTab).Center());
  EXPECT_TRUE(GetElement(main, kLockOverlay).visible);
  EXPECT_EQ(marvolt.FindWindowTitled(kLoginTitle), dialog);
  marvolt.SignIn();
  EXPECT_EQ(marvolt.Exit(), 1);
  EXPECT_EQ(records.List(), (Records{{L"退出登录", L"成功", L"用户被删除", L"临时工", kRoleAlarms},
                                     {L"登录", L"成功", L"登录用户:sysadmin", L"sysadmin", 31},
                                     {L"退出", L"成功", L"退出主界面", L"sysadmin", 31}}));
}

class HiddenStart : public ScanJourney {};

TEST_F(HiddenStart, AForwardedCommandFindsTheWindowLocked) {
  MakeScansEndless();
  Marvolt hidden(L"/ScanTask /Hide /TaskId 3");
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"全盘扫描"));
  const HWND main = hidden.WaitForMainWindow();
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(hidden.FindWindowTitled(kLoginTitle));

  // This one shows the window and asks for nothing that needs a user.
  Forward(L"/UpdateWhiteListCount");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main); }));
  EXPECT_TRUE(GetElement(main, kLockOverlay).visible);
  Forward(L"/OpenMainPanel");
  hidden.WaitForWindow(kLoginTitle);
  EXPECT_TRUE(GetElement(main, kLockOverlay).visible);
  SaveScreenshot(main, L"locked");
  EXPECT_EQ(hidden.Exit(), 1);
}

}  // namespace
