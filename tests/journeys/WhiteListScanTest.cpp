/*
 * Drives white-list scans from the main window and compares the count shown with the stored
 * library. One journey finishes a scan, cancels a rescan and then lets another process change the
 * list; the other leaves the program in mid-scan. Endless scans keep the scan running until the
 * test acts on it.
 */
#include "tests/journeys/ScanJourney.h"

namespace {

using WhiteListScan = ScanJourney;

// Whether the notification area has the program's icon: only then can it be changed.
bool HasTrayIcon() {
  NOTIFYICONDATAW icon = {};
  icon.cbSize = sizeof icon;
  icon.hWnd = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
  icon.uID = 1200;
  // No flags are set, so a successful call alters nothing; it fails when no icon has this window
  // and id.
  return Shell_NotifyIconW(NIM_MODIFY, &icon);
}

TEST_F(WhiteListScan, TheButtonMakesTheListAndACancelledRescanLeavesIt) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  SaveScreenshot(main, L"white-list-none");
  ClickElement(main, kScanButton);
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"扫描结束"));
  EXPECT_EQ(GetElement(main, kCount).text, L"2");
  EXPECT_TRUE(GetElement(main, kOffSelector).exposed);
  SaveScreenshot(main, L"white-list-scanned");

  MakeScansEndless();
  WriteTestFile(L"C:\\plant\\new.bat", "new");
  // Runs even when a failed assertion leaves the test early, so the file can't add to a later
  // scan's count.
  const ScopeExit remove([] { DeleteFileW(L"C:\\plant\\new.bat"); });
  ClickElement(main, kScanButton);
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"重新扫描"));
  EXPECT_TRUE(WaitUntil([&] { return GetElement(main, kDuration).text != L"00:00:00"; }));
  SaveScreenshot(main, L"white-list-scanning");
  ClickElement(main, kCancelButton);
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"取消扫描"));
  EXPECT_EQ(GetElement(main, kCount).text, L"2");
  EXPECT_EQ(CountLibrary(), 2);

  // The page follows a change that another process makes.
  ServiceCtl(L"whitelist scan C:\\users");
  // The console's scan replaces the library with an empty one, and the page needs time to notice.
  EXPECT_TRUE(WaitUntil([&] { return GetElement(main, kCount).text == L"0"; }));

  ClickElement(main, kConfigTab);
  ASSERT_TRUE(WaitForElement(main, kCommandOpenWhiteListManager));
  SaveScreenshot(main, L"configuration");
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_F(WhiteListScan, InMidScanTheWindowGoesToTheTrayAndClosesCleanlyEitherWay) {
  MakeScansEndless();
  for (const bool fromTray : {false, true}) {
    Marvolt marvolt;
    const HWND main = marvolt.SignIn();
    ClickElement(main, kScanButton);
    ASSERT_TRUE(WaitForElement(main, kCancelButton));
    if (fromTray) {
      // Shows that the icon found after minimizing came from minimizing.
      EXPECT_FALSE(HasTrayIcon());
      ClickElement(main, SC_MINIMIZE);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(main) && HasTrayIcon(); }));
      EXPECT_EQ(marvolt.Exit(), 1);
    } else {
      ClickElement(main, SC_CLOSE);
      EXPECT_EQ(AnswerMessageBox(IDOK), L"正在进行白名单扫描，确定要退出吗？");
      EXPECT_EQ(marvolt.Wait(), 1);
    }
    // A scan broken off must leave no list, which also gives the second pass the same start as the
    // first.
    EXPECT_FALSE(localdata::Store().HasWhiteList());
  }
}

}  // namespace
