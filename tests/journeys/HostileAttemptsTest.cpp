// Someone else at the console while the program runs: another program on the same desktop, which
// can find its windows and post them anything, guess at the sign-in and start the program again.
#include "mainwnd/MainDlg.h"
#include "platform/window/Thread.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"
#include "ui/list/ListTypes.h"

namespace {

constexpr int kLoginButton = 10907;
constexpr wchar_t kManagerTitle[] = L"白名单库管理";
constexpr wchar_t kWrongPassword[] = L"账号或密码错误，请重新输入！";

// Far more than a second start takes, and far less than the patience for a program's end.
constexpr DWORD kSecondStartMs = 30000;

void SetPasswordVariable(const wchar_t* password) {
  SetEnvironmentVariableW(L"MARVOLT_PASSWORD", password);
}

// The edit control, of those that the engine puts over its elements, that holds that text.
HWND FindEditShowing(HWND window, const CString& text) {
  for (HWND edit = nullptr; (edit = FindWindowExW(window, edit, L"Edit", nullptr));) {
    // Asked, since the system keeps no copy of what was typed into another process's control.
    wchar_t shown[16] = {};
    SendMessageW(edit, WM_GETTEXT, std::size(shown), reinterpret_cast<LPARAM>(shown));
    if (text == shown) return edit;
  }
  return nullptr;
}

bool Answers(HWND window) {
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr) != 0;
}

// The messages that carry something of the process, with what another program could put in them:
// addresses, small numbers and everything in between.
void PostPointersTo(HWND main, HWND manager) {
  const LPARAM guesses[] = {
      0x41414141, 1, 2, 3, 0x7FFFFFFF, -1, reinterpret_cast<LPARAM>(GetModuleHandleW(nullptr))};
  for (const LPARAM guess : guesses) {
    for (const UINT message : {UM_ADD_TO_WHITELIST, UM_OPEN_URL, UM_DEVICE_READ_ONLY,
                               UM_DEVICE_READ_WRITE, UM_ALARM_PAGE_TEXT, UM_ALARM_PAGE_NOTIFY}) {
      PostMessageW(main, message, 0, guess);
    }
    for (const UINT message : {UM_LIST_CHECK_CHANGED, UM_LIST_BEFORE_ACTION}) {
      PostMessageW(manager, message, 1, guess);
    }
  }
}

TEST(HostileProgram, PostsNoPointerThatIsTakenLockedOrNot) {
  AddAccount(L"巡检员", kRoleWhiteList | kRoleAlarms | kRoleDevices);
  Marvolt marvolt(L"/OpenWhiteListManage");
  const HWND main = marvolt.SignIn(L"巡检员");
  const HWND manager = marvolt.WaitForWindow(kManagerTitle);
  const NewRecords records;

  PostPointersTo(main, manager);
  ASSERT_TRUE(Answers(main));
  ASSERT_TRUE(Answers(manager));
  ServiceCtl(L"user delete 巡检员");
  ASSERT_TRUE(WaitUntil([&] { return GetElement(main, kLockOverlay).visible; }));
  marvolt.WaitForWindow(kLoginTitle);
  PostPointersTo(main, manager);
  ASSERT_TRUE(Answers(main));

  EXPECT_FALSE(marvolt.HasEnded());
  marvolt.SignIn();
  EXPECT_EQ(marvolt.Exit(), 1);
  EXPECT_EQ(records.List().size(), 3u);  // Out at the deletion, in, out; and nothing else.
}

// A report that every box is now unchecked would have the next apply empty the library.
TEST(HostileProgram, UnchecksNoBoxOfTheLibraryManager) {
  FillLibrary(3);
  const std::set<CString> library = ReadLibrary();
  Marvolt marvolt(L"/OpenWhiteListManage");
  marvolt.SignIn();
  const ListDialog manager(marvolt.WaitForWindow(kManagerTitle));
  manager.Click(kShowButton);
  ASSERT_TRUE(WaitUntil([&] { return manager.GetNumbers() == L"1-3"; }));

  PostMessageW(manager, UM_LIST_CHECK_CHANGED, 0, 0);
  ASSERT_TRUE(Answers(manager));
  manager.Click(kApplyButton);
  EXPECT_EQ(AnswerMessageBox(), L"没有可以应用的项目！");
  EXPECT_EQ(ReadLibrary(), library);
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST(HostileProgram, OpensNoAccountWithAPasswordThatTheCodePageCannotHold) {
  AddAccount(L"操作员", kRoleAlarms);
  AddAccount(L"值班员", kRoleAlarms);
  for (const wchar_t* password : {L"สวัสดีครับ", L"😀😀😀😀😀😀😀😀"}) {
    SetPasswordVariable(password);
    ServiceCtlProcess refused(L"user password 操作员");
    EXPECT_NE(refused.Wait(), 0);
    EXPECT_GE(refused.GetOutput().Find(L"code page cannot hold"), 0) << refused.GetOutput();
  }
  // Question marks are characters like any other, and keep their digest.
  SetPasswordVariable(L"??????????");
  ServiceCtl(L"user password 值班员");
  SetPasswordVariable(nullptr);

  const NewRecords records;
  Marvolt marvolt;
  const HWND dialog = marvolt.WaitForWindow(kLoginTitle);
  const std::pair<const wchar_t*, const wchar_t*> refused[] = {
      {L"操作员", L"??????????"},
      {L"值班员", L"สวัสดีครับ"},
      {L"值班员", L"😀😀😀😀😀"},
  };
  for (const auto& [name, password] : refused) {
    EnterCredentials(dialog, name, password);
    EXPECT_EQ(AnswerMessageBox(), kWrongPassword) << ToUtf8(password);
  }
  marvolt.SignIn(L"值班员", L"??????????");
  EXPECT_EQ(marvolt.Exit(), 1);
  EXPECT_EQ(records.List().front().detail, L"登录用户:操作员");
  EXPECT_EQ(records.List().at(3).result, L"成功");
}

TEST(HostileProgram, GuessesAreAnsweredEverMoreSlowlyAndOnlyWithShortNames) {
  AddAccount(L"守夜人", kRoleAlarms);
  const NewRecords records;
  Marvolt marvolt;
  const HWND dialog = marvolt.WaitForWindow(kLoginTitle);
  for (int i = 0; i < 4; ++i) {
    EnterCredentials(dialog, L"守夜人", L"guess");
    EXPECT_EQ(AnswerMessageBox(), kWrongPassword);
  }
  // The edit takes more from another program than from the keyboard.
  TypeInto(dialog, kUserEdit, L"x");
  HWND edit = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (edit = FindEditShowing(dialog, L"x")); }));
  const CString longName(std::wstring(10000, L'長'));
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longName.GetString()));
  PressKey(VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(), kWrongPassword);
  ASSERT_EQ(records.List().size(), 5u);
  EXPECT_EQ(records.List().back().account, longName.Left(64));

  // The sixth wrong try in a row waits, and meanwhile the button makes no other.
  TypeCredentials(dialog, L"守夜人", L"guess");
  const DWORD pressed = GetTickCount();
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !GetElement(dialog, kLoginButton).enabled; }));
  ClickAt(dialog, GetElement(dialog, kLoginButton).Center());
  EXPECT_EQ(AnswerMessageBox(), kWrongPassword);
  EXPECT_GE(GetTickCount() - pressed, 1000u);

  // The next one, right or not, waits twice as long; a sign-in starts the count again.
  TypeCredentials(dialog, L"守夜人", GetAdminPassword());
  const DWORD again = GetTickCount();
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !GetElement(dialog, kLoginButton).enabled; }));
  SaveScreenshot(dialog, L"sign-in-held");
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_GE(GetTickCount() - again, 2000u);
  const HWND main = marvolt.WaitForMainWindow();

  ServiceCtl(L"user delete 守夜人");
  const HWND locked = marvolt.WaitForWindow(kLoginTitle);
  bool held = false;
  EnterCredentials(locked, L"守夜人", L"guess");
  ASSERT_TRUE(WaitUntil([&] {
    held = held || !GetElement(locked, kLoginButton).enabled;
    return FindMessageBox();
  }));
  EXPECT_FALSE(held);
  EXPECT_EQ(AnswerMessageBox(), kWrongPassword);
  marvolt.SignIn();
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(marvolt.Exit(), 1);
  EXPECT_EQ(records.List().size(), 11u);  // 6 refusals, in, out at the deletion, 1, in, out.
}

TEST(HostileProgram, HoldingTheFirstProcessHoldsNoSecondStart) {
  Marvolt first;
  const HWND main = first.SignIn();
  const UniqueHandle thread(
      OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(main, nullptr)));
  ASSERT_TRUE(thread);
  ASSERT_EQ(SuspendThread(thread.get()), 0u);
  for (const wchar_t* switches : {L"", L"/OpenMainPanel", L"/OpenWhiteListManage"}) {
    EXPECT_EQ(Marvolt(switches).Wait(kSecondStartMs), 0) << ToUtf8(switches);
  }
  EXPECT_EQ(ResumeThread(thread.get()), 1u);  // Still held when they ended.
  EXPECT_EQ(first.Exit(), 1);
}

}  // namespace
