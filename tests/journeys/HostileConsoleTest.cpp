// Somebody sits down at the console that an operator has left. The window is locked, but the
// Windows session is open: a program of theirs, beside ours, can find our windows, show and raise
// them and post them input. Each test makes such attempts, and each attempt must fail.
#include <shellapi.h>

#include <algorithm>

#include "mainwnd/FCTrayIcon.h"
#include "tests/journeys/ScanJourney.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"
#include "ui/list/ListTypes.h"

namespace {

using Records = std::vector<ActionRecord>;

constexpr wchar_t kManagerTitle[] = L"白名单库管理";
constexpr int kUnlockButton = 13001;
constexpr UINT kTrayIconId = 1200;
// Well before a balloon goes by itself: the system shows one for 10 seconds at least, Wine for 8.
constexpr DWORD kBalloonGoesMs = 4000;

// Each way in which another program can bring a hidden window onto the screen.
void TryToShow(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_VISIBLE);
}

// A click that no person made: posted, so that it reaches a hidden window too.
void PostClick(HWND window, int id) {
  const auto elements = GetElements(window);
  const auto element = std::ranges::find(elements, id, &ElementInfo::id);
  ASSERT_NE(element, elements.end()) << id;
  const LPARAM at = MAKELPARAM(element->Center().x, element->Center().y);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window, WM_LBUTTONUP, 0, at);
}

struct BalloonSearch {
  DWORD program;
  bool found = false;
};

BOOL CALLBACK FindBalloon(HWND window, LPARAM search) {
  auto& [program, found] = *reinterpret_cast<BalloonSearch*>(search);
  wchar_t windowClass[32] = {};
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  found |= IsWindowVisible(window) && process != program && process != GetCurrentProcessId() &&
           GetClassNameW(window, windowClass, std::size(windowClass)) &&
           !wcscmp(windowClass, TOOLTIPS_CLASSW);
  return TRUE;
}

// The notification area shows a balloon as a tool tip of its own process.
bool IsBalloonShown(DWORD program) {
  BalloonSearch search{program};
  EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Whether the program has a balloon on show, or waiting to be: one that this process asks for
// afterwards comes after it, and only this process's goes when its icon does.
bool HasBalloon(DWORD program) {
  const Unique<HWND, &DestroyWindow> window(CreateWindowExW(
      0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  NOTIFYICONDATAW icon = {};
  icon.cbSize = sizeof icon;
  icon.hWnd = window.get();
  icon.uID = 1;
  icon.uFlags = NIF_ICON;
  icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &icon));
  icon.uFlags = NIF_INFO;
  wcscpy(icon.szInfo, L"marker");
  Shell_NotifyIconW(NIM_MODIFY, &icon);
  EXPECT_TRUE(WaitUntil([&] { return IsBalloonShown(program); }));
  Shell_NotifyIconW(NIM_DELETE, &icon);
  return !WaitUntil([&] { return !IsBalloonShown(program); }, kBalloonGoesMs);
}

// Signs in with an account of its own, and has the services delete it: the window locks. Returns
// the main window; the sign-in dialog then stands over it.
HWND SignInAndLose(const Marvolt& marvolt, const wchar_t* account, DWORD role) {
  AddAccount(account, role);
  const HWND main = marvolt.SignIn(account);
  ServiceCtl(FormatText(L"user delete %s", account));
  EXPECT_TRUE(WaitUntil([&] { return GetElement(main, kLockOverlay).visible; }));
  marvolt.WaitForWindow(kLoginTitle);
  return main;
}

// Signs in with the right to change the library, has the manager show its three files, and has the
// services delete the account. Returns the manager, which the lock has hidden; the sign-in dialog
// is open.
HWND ShowLibraryAndLose(const Marvolt& marvolt) {
  AddAccount(L"keeper", kRoleWhiteList);
  marvolt.SignIn(L"keeper");
  const ListDialog manager(marvolt.WaitForWindow(kManagerTitle));
  manager.Click(kShowButton);
  EXPECT_TRUE(WaitUntil([&] { return manager.GetNumbers() == L"1-3"; }));
  ServiceCtl(L"user delete keeper");
  marvolt.WaitForWindow(kLoginTitle);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(manager); }));
  return manager;
}

using HostileConsole = ScanJourney;

// Hidden at the lock, the library manager keeps the changes that its user had not applied: nothing
// else may reach them or show them.
TEST_F(HostileConsole, TheLockedLibraryManagerCanBeNeitherShownNorUsed) {
  FillLibrary(3);
  Marvolt marvolt(L"/OpenWhiteListManage");
  const ListDialog manager(ShowLibraryAndLose(marvolt));
  const HWND login = marvolt.FindWindowTitled(kLoginTitle);
  const NewRecords sinceLock;

  for (const bool afterAFailedSignIn : {false, true}) {
    if (afterAFailedSignIn) {
      EnterCredentials(login, L"sysadmin", L"wrong");
      EXPECT_EQ(AnswerMessageBox(), L"账号或密码错误，请重新输入！");
    }
    const HWND found = FindWindowW(nullptr, kManagerTitle);
    ASSERT_EQ(found, manager);
    TryToShow(found);
    EXPECT_FALSE(IsWindowVisible(manager)) << afterAFailedSignIn;
    for (const int id : {kRowBox, kApplyButton, kAppendButton, kExportButton}) {
      PostClick(manager, id);
    }
  }

  // Whoever signs in next finds the manager as it was left, with their own rights. Posted input
  // is handled before what the keyboard types.
  AddAccount(L"viewer", kRoleAlarms);
  marvolt.SignIn(L"viewer");
  EXPECT_FALSE(IsWindowVisible(manager));
  EXPECT_FALSE(FindMessageBox());
  Forward(L"/OpenWhiteListManage");
  ASSERT_EQ(marvolt.WaitForWindow(kManagerTitle), manager);
  const std::vector<ShownRow> rows = manager.GetRows();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_TRUE(rows[0].checked);
  EXPECT_TRUE(manager[kShowButton].enabled);
  for (const LibraryElement button : {kApplyButton, kAppendButton, kExportButton}) {
    EXPECT_FALSE(manager[button].enabled) << button;
  }
  EXPECT_EQ(ReadLibrary().size(), 3U);
  EXPECT_EQ(sinceLock.List(), (Records{{L"登录", L"失败", L"登录用户:sysadmin", L"sysadmin", 31},
                                       {L"登录", L"成功", L"登录用户:viewer", L"viewer", 8}}));
  EXPECT_EQ(marvolt.Exit(), 1);
}

// The boxes say what an apply removes. Behind the lock nobody can see them, nor change them: a
// report of the list's that another program posts must leave every mark as it was.
TEST_F(HostileConsole, ThePostedCheckAllOfTheLockedManagerChangesNoMark) {
  FillLibrary(3);
  Marvolt marvolt(L"/OpenWhiteListManage");
  const ListDialog manager(ShowLibraryAndLose(marvolt));
  PostMessageW(manager, UM_LIST_CHECK_CHANGED, FALSE, 0);  // As the check-all box, cleared.

  AddAccount(L"heir", kRoleWhiteList);
  marvolt.SignIn(L"heir");
  Forward(L"/OpenWhiteListManage");
  ASSERT_EQ(marvolt.WaitForWindow(kManagerTitle), manager);
  ASSERT_TRUE(WaitUntil([&] { return manager.GetRows().size() == 3; }));
  EXPECT_TRUE(std::ranges::all_of(manager.GetRows(), &ShownRow::checked));
  std::set<CString> kept = ReadLibrary();
  kept.erase(manager.GetRows()[0].GetPath());
  manager.Click(kRowBox);
  ASSERT_TRUE(WaitUntil([&] { return !manager.GetRows()[0].checked; }));
  manager.Click(kApplyButton);
  EXPECT_EQ(AnswerMessageBox(), L"您确定要将当前修改应用到系统白名单库中吗？");
  EXPECT_EQ(AnswerMessageBox(), L"应用成功！");
  EXPECT_EQ(ReadLibrary(), kept);
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_F(HostileConsole, WhateverRaisesTheLockedWindowTheSignInDialogComesInFront) {
  Marvolt marvolt;
  const HWND main = SignInAndLose(marvolt, L"临时工", kRoleAlarms);
  const HWND login = marvolt.FindWindowTitled(kLoginTitle);
  ASSERT_TRUE(login);
  const DWORD program = marvolt.GetId();
  // On the screen too, where under Wine the window can lie over the dialog whatever the order of
  // the two says: the dialog's logo is blue, and the window has nothing blue there.
  RECT rect{};
  GetWindowRect(login, &rect);
  const RECT logo{(rect.right - rect.left) / 2 - 6, 84, (rect.right - rect.left) / 2 + 6, 96};
  const auto isInFront = [&] {
    return WaitUntil([&] {
      return FindFrontWindow(program) == login && AreInOrder(program, {login, main}) &&
             std::ranges::any_of(GetScreenPixels(login, logo), [](COLORREF pixel) {
               return GetBValue(pixel) > GetRValue(pixel) + 64;
             });
    });
  };
  ASSERT_TRUE(isInFront());

  ClickAt(main, GetElement(main, kUnlockButton).Center());
  EXPECT_TRUE(isInFront()) << "the overlay's button";
  ClickAt(main, GetElement(main, kConfigTab).Center());
  EXPECT_TRUE(isInFront()) << "a click";
  ShowWindow(main, SW_MINIMIZE);
  ShowWindow(main, SW_RESTORE);
  EXPECT_TRUE(isInFront()) << "a restore";
  Forward(L"");
  EXPECT_TRUE(isInFront()) << "a second start";
  EXPECT_TRUE(GetElement(main, kLockOverlay).visible);
  SaveScreenshot(main, L"locked-after-a-second-start");
  marvolt.SignIn();
  EXPECT_EQ(marvolt.Exit(), 1);
}

// The figures of a scan are for the signed-in user, and a balloon shows them to anybody.
TEST_F(HostileConsole, MinimisedBehindTheLockTheWindowShowsNoBalloon) {
  MakeScansEndless();
  Marvolt marvolt;
  const HWND main = SignInAndLose(marvolt, L"值班员", kRoleProtection);
  Forward(L"/ScanTask /Hide /TaskId 7");
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"全盘扫描"));
  const HWND notifier = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
  ASSERT_TRUE(notifier);

  SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(HasBalloon(marvolt.GetId()));

  // Signed in, the user sees the figures.
  SendMessageW(notifier, UM_TRAYICON_CALLBACK, kTrayIconId, WM_LBUTTONDOWN);
  marvolt.SignIn();
  SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(HasBalloon(marvolt.GetId()));
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
