// The installed program, driven as a person would. A journey reads:
//
//   Marvolt marvolt;
//   const HWND main = marvolt.SignIn();
//   ClickElement(main, kConfigTab);
//   ...
//   EXPECT_EQ(marvolt.Exit(), 1);
#pragma once

#include "tests/support/Input.h"
#include "tests/support/Records.h"
#include "tests/support/Test.h"

// Elements of the main window.
constexpr int kWhiteListTab = 1009;
constexpr int kLogTab = 1010;
constexpr int kAlarmTab = 1011;
constexpr int kConfigTab = 1012;
constexpr int kVirusTab = 1018;
constexpr int kLockOverlay = 13000;

constexpr wchar_t kLoginTitle[] = L"登录";
constexpr int kUserEdit = 10904;
constexpr int kPasswordEdit = 10906;

// Types the name, Tab, the password and Enter into a sign-in dialog, over whatever it holds.
void EnterCredentials(HWND dialog, const CString& name, const CString& password);

// Runs a second process to its end, which hands the switches to the running one.
void Forward(const CString& switches);

// A process's top-level windows, from the front to the back.
std::vector<HWND> ListWindowsOf(DWORD process);

// Of those, the one that a person would be working in, never a drop-down or a tool tip; null when
// there is none.
HWND FindFrontWindow(DWORD process);

class Marvolt : public ChildProcess {
 public:
  explicit Marvolt(const CString& switches = L"")
      : ChildProcess(Installed(L"Marvolt.exe"), switches) {}

  // Its visible window with that title, or null. The second waits, and fails the test without one.
  HWND FindWindowTitled(const CString& title) const;
  HWND WaitForWindow(const CString& title) const;

  // Visible or not, once its message loop runs.
  HWND WaitForMainWindow() const;

  // At the start or at the lock. Returns the main window, unlocked.
  HWND SignIn(const CString& name = L"sysadmin",
              const CString& password = GetAdminPassword()) const;

  // Sends all its windows the tray's exit message, and returns the exit code.
  int Exit();
};
