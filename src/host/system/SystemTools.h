// Small operations on files, paths and the shell.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include "platform/window/String.h"

BOOL FileExists(const CString& path);
BOOL ExistsModuleRelative(HMODULE module, const wchar_t* path);

// TRUE when the path held a short name, and its long form fits.
BOOL ExpandShortPath(const wchar_t* path, wchar_t* out, DWORD chars);

CString FileNameFromPath(const CString& path, BOOL keepExtension);

// Creates the folders that lead to the path, and with `includeLast` the path itself. Answers
// whether the path is now a folder.
BOOL CreateDirectoryPath(const CString& path, BOOL includeLast);

// TRUE when the file is gone, or will be after the next restart.
BOOL ForceDeleteFile(const CString& path);

// At most nine characters where that is possible; decimals give way before the unit does.
CString FormatSizeText(UINT64 bytes);

// FALSE for a buffer of under 64 characters.
BOOL MakeGuidString(wchar_t* out, int chars);

// Dispatches up to that many waiting messages. A WM_QUIT ends it and is left for the real loop.
void PumpMessages(int rounds);

BOOL ShowFileProperties(const CString& path);

// The shell's view of the desktop, and that view's application object.
HRESULT FindDesktopFolderView(REFIID iid, void** out);
HRESULT GetDesktopAutomationObject(IShellView* view, REFIID iid, void** out);
