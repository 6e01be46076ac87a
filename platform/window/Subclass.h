// A window procedure ahead of a window's own, through the common controls. Their version 5, which
// Windows XP gives a program that asks for no newer one, has these functions only by number: a
// binary that imported them by name would not load there. So they are looked up by number.
#pragma once

#include <windows.h>

#include <commctrl.h>

// False when the common controls cannot be loaded or refuse. Another call with the same procedure
// and id replaces the data.
bool AttachSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
void DetachSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);

// For a subclass procedure: the window's next procedure.
LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
