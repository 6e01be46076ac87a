// A disabled window waits for a dialog: one that it owns, or one that its own dialog owns. Under
// Wine a window that is restored, or raised by this program or another, can come in front of such
// a dialog and take the activation: the disabled window then covers the dialog and takes its
// clicks, and nobody can answer it. Windows keeps owned windows in front of their owner and hands
// a disabled window's activation to its dialog itself, so there this repair does not run. UI
// thread.
#pragma once

#include <windows.h>

#include "host/Lifetime.h"
#include "ui/engine/UiThread.h"

// Whether this process runs under Wine, asked of ntdll once, the first time. Any thread.
bool IsUnderWine();

// Keeps the dialog that a window waits for in front of it. One for each window that can wait for
// a dialog, ending with it. UI thread.
class AwaitedDialogKeeper {
 public:
  explicit AwaitedDialogKeeper(bool bUnderWine = IsUnderWine()) : m_bUnderWine(bUnderWine) {}

  // For the window's WM_WINDOWPOSCHANGED, WM_ACTIVATE and WM_SETCURSOR: raised, activated or
  // under the pointer while it is disabled and on the screen, the window puts the dialog that it
  // waits for back in front of it, with the windows between them in their order, and hands it the
  // activation if it had that. Brought onto the screen in front, it moves them there again even
  // when the system's order has them in front already. This happens once the message has been
  // handled. Brought onto the screen or restored, it also looks at their order again for a while.
  //
  // All of this is for Wine alone, but for one case. With `dialog`, one that the window owns, the
  // window waits for that one although it stays enabled: the locked main window, which can still
  // be minimised, for its sign-in dialog. The system hands an enabled window's activation to none
  // of its dialogs, so that one is handed the activation everywhere; its order and the look again
  // are for Wine alone.
  void OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND dialog = nullptr);

  // At the window's WM_DESTROY: drops what is queued or timed for it.
  void Forget();

 private:
  void LookAgainForAWhile(HWND window, HWND dialog);

  const bool m_bUnderWine;
  UiTimer m_lookAgain;
  Lifetime m_lifetime;
};

// The window to bring forward for `window`: while `window` is disabled, waiting for a dialog, the
// last active of the windows that it owns, provided that this one is on the screen and takes input
// (the system also remembers a dialog that was put away while another program was in front);
// else `window` itself. Any thread.
HWND GetWindowInUse(HWND window);
