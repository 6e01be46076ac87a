// Minimised during a scan, the main window becomes an icon in the notification area that tells the
// scan's progress and its end.
#include <shellapi.h>

#include <utility>
#include <vector>

#include "sdk/LocalDataMgr.h"
#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/Input.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

// The tests look for this id in the icon's data and pass it back as the wParam of each simulated
// click.
constexpr UINT kIconId = 1200;
constexpr wchar_t kEndlessFile[] = L"C:\\plant\\endless.bat";

// One call to the shell. The data is copied whole, as the caller's structure need not outlive the
// call.
struct ShellCall {
  DWORD message;
  NOTIFYICONDATAW data;
};

std::vector<ShellCall> g_shellCalls;

// Stands in for Shell_NotifyIconW: it puts no icon on the desktop, and its TRUE tells the window
// that the call succeeded.
BOOL WINAPI RecordShellCall(DWORD message, NOTIFYICONDATAW* data) {
  g_shellCalls.push_back({message, *data});
  return TRUE;
}

class Tray : public MainWindowFixture {
 protected:
  // What the window has asked of the shell since the last call.
  std::vector<ShellCall> TakeShellCalls() { return std::exchange(g_shellCalls, {}); }

  // Plays the shell's part: the callback message carries the icon's id in wParam and the mouse
  // message in lParam. The receiver is a message-only window, which is found only under
  // HWND_MESSAGE. SendMessageW returns after the handling, so a test can check the effect at once.
  void ClickIcon(UINT mouseMessage) const {
    const HWND notify = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
    ASSERT_TRUE(notify);
    SendMessageW(notify, UM_TRAYICON_CALLBACK, kIconId, mouseMessage);
  }

  // Opens the window with a finished scan behind it and an endless one running, and forgets what
  // the shell was asked before.
  void OpenInMidScan(const wchar_t* account = L"sysadmin") {
    // With this file in place the first scan would not reach the end that is awaited below.
    DeleteFileW(kEndlessFile);
    Open(account);
    ClickElement(*m_main, CProgramWhiteListPage::kScanButton);
    ASSERT_TRUE(m_records.WaitFor(L"扫描", L"成功", L"扫描结束"));

    WriteEndlessFile(kEndlessFile);
    ILocalDataMgr* const dataMgr = m_main->GetLocalDataMgr();
    ClickElement(*m_main, CProgramWhiteListPage::kScanButton);
    // The click does not wait for the scan to start. Only the scan's bit is tested, since the
    // state may hold others.
    ASSERT_TRUE(WaitUntil([&] { return (dataMgr->GetTaskState() & kTaskWhiteListScan) != 0; }));
    TakeShellCalls();
  }

  // A member, so that the replacement is there before a test body opens the window.
  const ScopedImport<decltype(Shell_NotifyIconW)> m_shell{&Shell_NotifyIconW, &RecordShellCall};
};

TEST_F(Tray, TheIconTellsTheScanAndItsEndAndOnlyALeftClickBringsTheWindowBack) {
  OpenInMidScan();
  wchar_t title[128] = {};
  GetWindowTextW(*m_main, title, std::size(title));
  // With an empty title the check of the tip below would prove little.
  ASSERT_STRNE(title, L"");

  SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(*m_main));
  EXPECT_TRUE(m_main->IsTrayShown() && m_main->IsTrayProgress());
  std::vector<ShellCall> calls = TakeShellCalls();
  // An assertion, because the lines below index both calls: first the icon is added, then a
  // balloon is set on it.
  ASSERT_EQ(calls.size(), 2U);
  const NOTIFYICONDATAW& icon = calls[0].data;
  EXPECT_EQ(calls[0].message, NIM_ADD);
  EXPECT_EQ(icon.uID, kIconId);
  EXPECT_EQ(icon.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  EXPECT_EQ(icon.uCallbackMessage, UM_TRAYICON_CALLBACK);
  EXPECT_TRUE(icon.hIcon);
  EXPECT_EQ(CString(icon.szTip), CString(title) + L" - 正在进行扫描");
  const NOTIFYICONDATAW& progress = calls[1].data;
  EXPECT_EQ(calls[1].message, NIM_MODIFY);
  EXPECT_EQ(progress.uFlags, NIF_INFO);
  EXPECT_EQ(CString(progress.szInfoTitle), L"正在进行扫描");
  // Only the five characters of the label are fixed; what follows depends on how far the scan has
  // come.
  EXPECT_EQ(CString(progress.szInfo).Left(5), L"扫描进度：");
  EXPECT_EQ(progress.uTimeout, 30000U);
  EXPECT_EQ(progress.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));

  // The page reports the end of its scan; the window stays where it is.
  SendMessageW(*m_main, UM_SCAN_PROGRESS, 100, 42);
  SendMessageW(*m_main, UM_SCAN_CANCELLED, kScanCompleted, 0);
  calls = TakeShellCalls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].message, NIM_MODIFY);
  EXPECT_EQ(CString(calls[0].data.szInfoTitle), L"扫描结束");
  const CString end = calls[0].data.szInfo;
  // The 42 is the lParam of the progress message above. Label, number, space and line break make
  // 12 characters, the next label takes 7, so a length above 19 means that a time follows.
  EXPECT_EQ(end.Left(12), L"白名单文件数量：42 \n");
  EXPECT_EQ(end.Mid(12, 7), L"上次扫描时间：");
  EXPECT_GT(end.GetLength(), 19);
  EXPECT_FALSE(IsWindowVisible(*m_main));

  for (const UINT nothing : {WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE}) {
    ClickIcon(nothing);
    EXPECT_TRUE(TakeShellCalls().empty()) << nothing;
    EXPECT_FALSE(IsWindowVisible(*m_main)) << nothing;
  }
  // The press alone brings the window back, ends the progress display and deletes the icon.
  ClickIcon(WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(*m_main));
  EXPECT_FALSE(m_main->IsTrayProgress());
  calls = TakeShellCalls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].message, NIM_DELETE);
  EXPECT_EQ(calls[0].data.uID, kIconId);
}

// Anybody at the console can minimise the locked window, or have another program do it.
TEST_F(Tray, BehindTheLockTheIconTellsNoFiguresOfTheScan) {
  AddAccount(L"值班员", kRoleProtection);
  OpenInMidScan(L"值班员");
  // Deleting the account in use and then announcing a change of user is what brings up the lock.
  ASSERT_TRUE(SettingsStore().DeleteAccount(L"值班员"));
  SendMessageW(*m_main, UM_USER_CHANGED, 0, 0);
  ASSERT_TRUE(m_main->IsLockOverlayVisible());
  TakeShellCalls();

  SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessageW(*m_main, UM_SCAN_PROGRESS, 100, 42);
  SendMessageW(*m_main, UM_SCAN_CANCELLED, kScanCompleted, 0);
  const std::vector<ShellCall> calls = TakeShellCalls();
  // Adding the icon is the only call. Unlocked, the same messages also bring a progress balloon
  // and a closing one with the 42 in it.
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].message, NIM_ADD);
  EXPECT_EQ(CString(calls[0].data.szTip).Right(6), L"正在进行扫描");
  // The end above was only a message sent by the test; this stops the scan itself.
  m_main->GetLocalDataMgr()->Stop();
}

TEST_F(Tray, AStoppedScanTakesTheIconAwayAndARestoreDoesToo) {
  OpenInMidScan();
  for (const bool stopped : {true, false}) {
    SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Two calls in the second round as well: the stop message of the first did not end the real
    // scan, so minimising finds it still running.
    ASSERT_EQ(TakeShellCalls().size(), 2U);
    if (stopped) {
      SendMessageW(*m_main, UM_SCAN_CANCELLED, kScanStopped, 0);
      EXPECT_FALSE(m_main->IsTrayShown());
    } else {
      SendMessageW(*m_main, WM_SYSCOMMAND, SC_RESTORE, 0);
      EXPECT_FALSE(m_main->IsTrayProgress());
    }
    const std::vector<ShellCall> calls = TakeShellCalls();
    ASSERT_EQ(calls.size(), 1U) << stopped;
    EXPECT_EQ(calls[0].message, NIM_DELETE) << stopped;
    // The next minimising has to start from a restored window, whichever way this round ended.
    ShowWindow(*m_main, SW_RESTORE);
  }

  // Minimised with no scan running it only notes it: there is nothing to tell.
  ClickElement(*m_main, CProgramWhiteListPage::kCancelButton);
  ASSERT_TRUE(m_records.WaitFor(L"扫描", L"成功", L"取消扫描"));
  // The record alone is not enough: minimising must find the task state idle, or it would add an
  // icon.
  ASSERT_TRUE(WaitUntil([&] { return m_main->GetLocalDataMgr()->GetTaskState() == kTaskIdle; }));
  TakeShellCalls();
  SendMessageW(*m_main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Both flags are set though the shell was asked for nothing, so they do not prove that an icon
  // exists.
  EXPECT_TRUE(m_main->IsTrayShown() && m_main->IsTrayProgress());
  EXPECT_TRUE(TakeShellCalls().empty());
}

}  // namespace
