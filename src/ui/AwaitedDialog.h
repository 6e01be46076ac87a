// A disabled window waits for a dialog: one that it owns, or one that its own dialog owns. Under
// Wine a window that is restored, or raised by this program or another, can come in front of such
// a dialog and take the activation: the disabled window then covers the dialog and takes its
// clicks, and nobody can answer it. UI thread.
#pragma once

#include <windows.h>

#include "host/Lifetime.h"

// For a window's WM_WINDOWPOSCHANGED, WM_ACTIVATE and WM_SETCURSOR: raised, activated or under
// the pointer while it is disabled and on the screen, the window puts the dialog that it waits for
// back in front of it, with the windows between them in their order, and hands it the activation
// if it had that. Brought onto the screen in front, it moves them there again even when the
// system's order has them in front already. This happens once the message has been handled, and
// not at all when the token has ended by then.
void KeepAwaitedDialogInFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              Lifetime::Token token);

// The window to bring forward for `window`: while `window` is disabled, waiting for a dialog, the
// last active of the windows that it owns, provided that this one is on the screen and takes input
// (the system also remembers a dialog that was put away while another program was in front);
// else `window` itself. Any thread.
HWND GetWindowInUse(HWND window);
