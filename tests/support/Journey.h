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

// The status bar's update button, and the update dialog that it opens.
constexpr int kUpdateButton = 1049;
constexpr wchar_t kUpdateDialogClass[] = L"MarvoltUpdateWndClass";
constexpr int kCheckingImage = 1184;
constexpr int kProgressBar = 1200;
constexpr int kResultImage = 1181;
constexpr int kErrorImage = 8055;
constexpr int kRetryButton = 8057;
constexpr int kBottomButton = 1209;
constexpr int kPolicyButton = 1210;
constexpr int kPolicyLine = 1212;

constexpr wchar_t kLoginTitle[] = L"登录";
constexpr int kUserEdit = 10904;
constexpr int kPasswordEdit = 10906;

// Types the name, Tab and the password into a sign-in dialog, over whatever it holds; the second
// presses Enter then.
void TypeCredentials(HWND dialog, const CString& name, const CString& password);
void EnterCredentials(HWND dialog, const CString& name, const CString& password);

// Runs a second process to its end, which hands the switches to the running one.
void Forward(const CString& switches);

// A process's top-level windows, from the front to the back.
std::vector<HWND> ListWindowsOf(DWORD process);

// Whether a process's windows stand in that order, from the front to the back.
bool AreInOrder(DWORD process, std::initializer_list<HWND> windows);

// Of those, the one that a person would be working in, never a drop-down or a tool tip; null when
// there is none.
HWND FindFrontWindow(DWORD process);

// servicectl, started with the arguments, once it has ended or listens as the update agent (which
// gives each of its answers to one request, and is ended with the object). Unlike ServiceCtl, this
// leaves its result to the caller.
class ServiceCtlProcess final : public ChildProcess {
 public:
  explicit ServiceCtlProcess(const CString& arguments);

  [[nodiscard]] bool IsListening() const { return GetOutput().Find(L"listening") >= 0; }
};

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
