/*
 * Keeps a borrowed pointer to the main window, from which the console's state is answered, beside
 * helpers that suppress showing and request closing.
 */
#include "ui/MainWindow.h"

#include "host/system/Shell.h"

HWND g_hUpdateDlgWnd = nullptr;

namespace {

const IMainWindow* g_pConsoleWindow = nullptr;

}  // namespace

bool IsConsoleOpen() {
  // With no window registered, this counts as unlocked.
  const bool locked = g_pConsoleWindow && g_pConsoleWindow->IsLockOverlayVisible();
  return IsAllowed(Right::kSignedIn, GetConsole(locked));
}

void SetConsoleWindow(const IMainWindow* window) {
  g_pConsoleWindow = window;
}

void KeepOffTheScreen(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING) {
    reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
  } else if (message == WM_STYLECHANGING && static_cast<int>(wParam) == GWL_STYLE) {
    auto& style = *reinterpret_cast<STYLESTRUCT*>(lParam);
    // Only a change from hidden to visible is undone; a window already visible keeps its bit.
    if (!(style.styleOld & WS_VISIBLE)) style.styleNew &= ~WS_VISIBLE;
  }
}

UINT GetLoginTimeoutMessage() {
  static const UINT message = RegisterWindowMessageW(L"Marvolt_Login_Timeout");
  return message;
}

BOOL CloseMainIfNoWindowVisible() {
  // A null handle counts as not visible.
  if (IsWindowVisible(g_hMainWnd) || IsWindowVisible(g_hUpdateDlgWnd)) return FALSE;
  // Posted, so the caller returns before the close is handled.
  if (g_hMainWnd) PostMessageW(g_hMainWnd, WM_CLOSE, 0, 0);
  return TRUE;
}
