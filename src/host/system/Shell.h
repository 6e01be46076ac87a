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

// What a file picker is opened with.
struct FilePicker {
  const wchar_t* filter = nullptr;  // Names and patterns, ending with two zeros.
  const wchar_t* defaultExtension = nullptr;
  DWORD flags = 0;
  int capacity = MAX_PATH;  // Characters of the chosen path, with its end.
};

// Empty when the user cancels.
CString BrowseForFile(const FilePicker& picker, HWND owner);
// A picker of long paths that returns a shortcut as it is, not as its target.
CString BrowseForFile(const wchar_t* filter, HWND owner);
CString BrowseForFolder(const CString& title, HWND owner);
CString BrowseForFolderOwnedByMain(const CString& title);
