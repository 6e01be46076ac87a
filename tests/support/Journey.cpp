#include "tests/support/Journey.h"

#include <algorithm>

#include "host/FamilyPrograms.h"
#include "host/system/Process.h"
#include "platform/window/Window.h"
#include "sdk/Installation.h"
#include "standins/engine/Automation.h"

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

void TypeCredentials(HWND dialog, const CString& name, const CString& password) {
  TypeInto(dialog, kUserEdit, name);
  PressKey(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return GetElement(dialog, kPasswordEdit).focused; }));
  PressKey('A', VK_CONTROL);
  PressKey(VK_BACK);
  TypeText(password);
}

void EnterCredentials(HWND dialog, const CString& name, const CString& password) {
  TypeCredentials(dialog, name, password);
  PressKey(VK_RETURN);
}

void Forward(const CString& switches) {
  EXPECT_EQ(Marvolt(switches).Wait(), 0) << switches;
}

std::vector<HWND> ListWindowsOf(DWORD wanted) {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  std::erase_if(windows, [&](HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process != wanted;
  });
  return windows;
}

bool AreInOrder(DWORD process, std::initializer_list<HWND> windows) {
  const std::vector<HWND> order = ListWindowsOf(process);
  const auto at = [&](HWND window) { return std::ranges::find(order, window) - order.begin(); };
  return std::ranges::adjacent_find(windows, [&](HWND front, HWND back) {
           return at(front) >= at(back);
         }) == windows.end();
}

HWND FindFrontWindow(DWORD process) {
  for (const HWND window : ListWindowsOf(process)) {
    // Each popup is known by its class: there may be more than one, and a tool tip goes at a
    // click, between any two looks at the screen.
    wchar_t windowClass[64] = {};
    if (!GetClassNameW(window, windowClass, std::size(windowClass)) ||
        !wcscmp(windowClass, plexa::kPopupClass)) {
      continue;
    }
    if (IsWindowVisible(window) && IsWindowEnabled(window)) return window;
  }
  return nullptr;
}

ServiceCtlProcess::ServiceCtlProcess(const CString& arguments)
    : ChildProcess(Installed(L"servicectl.exe"), arguments) {
  EXPECT_TRUE(WaitUntil([this] { return HasEnded() || IsListening(); })) << arguments;
}

HWND Marvolt::FindWindowTitled(const CString& title) const {
  for (const HWND window : ListWindowsOf(GetId())) {
    if (IsWindowVisible(window) && CWindow(window).GetText() == title) return window;
  }
  return nullptr;
}

HWND Marvolt::WaitForWindow(const CString& title) const {
  HWND window = nullptr;
  (void)WaitUntil([&] { return (window = FindWindowTitled(title)) || HasEnded(); });
  EXPECT_TRUE(window) << "no window " << title;
  return window;
}

HWND Marvolt::WaitForMainWindow() const {
  HWND window = nullptr;
  (void)WaitUntil([&] {
    window = FindWindowOfProcess(kMainWindowClass, GetId());
    return HasEnded() || (window && !GetElements(window).empty());
  });
  EXPECT_TRUE(window) << "no main window";
  return window;
}

HWND Marvolt::SignIn(const CString& name, const CString& password) const {
  const HWND dialog = WaitForWindow(kLoginTitle);
  if (!dialog) return nullptr;
  EnterCredentials(dialog, name, password);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "not signed in";

  const HWND main = WaitForMainWindow();
  EXPECT_TRUE(WaitUntil([&] { return !GetElement(main, kLockOverlay).visible; }));
  return main;
}

int Marvolt::Exit() {
  for (const HWND window : ListWindowsOf(GetId()))
    PostMessageW(window, GetTrayExitMessage(), 0, 0);
  return Wait();
}
