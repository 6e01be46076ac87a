// The shell's windows. UI thread.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

// The main window, published when it is created; null before.
extern HWND g_hMainWnd;

// Opens Explorer on the path, or on its folder with the file selected. FALSE when it did not start.
BOOL ShowInExplorer(const wchar_t* path, BOOL select);

// Empty for a path that could break out of its quotes: it comes from records that others write.
CString MakeExplorerCommandLine(const CString& explorer, const CString& path, BOOL select);

// The shortcut's target as it is stored, without expanding variables in it.
HRESULT ResolveShortcut(const wchar_t* linkPath, wchar_t* out, int outChars);

struct tagOFNW;

// The system's file picker, as GetOpenFileNameW. Its library pulls in the printing ones, whose
// start-up is slow, so it is loaded from the system folder when a picker first opens. FALSE also
// when the library cannot be loaded.
BOOL PickFileToOpen(tagOFNW* request);

// Empty when the user cancels. `filter` is a list of names and patterns that ends with two zeros;
// a shortcut is returned as it is, not as its target.
CString BrowseForFile(const wchar_t* filter, HWND owner);
CString BrowseForFolder(const CString& title, HWND owner);
CString BrowseForFolderOwnedByMain(const CString& title);
