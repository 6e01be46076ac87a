// Facts about this installation of the client, and the starts of its repair programs.
#pragma once

#include <windows.h>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

class CSafeMutex;

BOOL IsFamilyTrayWindowPresent();
BOOL IsFamilyClientRunning();

bool IsMonitorSetUp();
bool IsMainUiHidden();
bool IsServerClient();
CString GetAppId();

// As the family's servers spell it, mistakes included.
CString GetOsNameText();

// The arguments joined by blanks; the program is left out unless it holds a function name itself.
CString BuildForwardCommandLine(const CString& commandLine = GetCommandLineW());
BOOL SendCommandLineCopyData(HWND window);

// In lower case.
CString GetFunNameFromCommandLine(const CString& commandLine = GetCommandLineW());

// Verifies the program, starts it and waits until it takes input.
BOOL TrustedLaunch(const CString& program, const wchar_t* parameters);

// TRUE when the command line and the modules call for the repair, whether or not it then starts.
BOOL LaunchLeakRepair(const CString& commandLine = GetCommandLineW());

// Ends the tray, gives up the process's mutexes and starts the program to repair the interface.
BOOL RestartForRepair(const CString& program, CSafeMutex& mutexes);

BOOL StartMessageCenter(const wchar_t* installDir, int notifyId);

// Deletes a downloaded theme. FALSE for the product's own, and for anything but a plain name.
BOOL DeleteSkinFolder(const CString& name);

// Asks the self-protection driver; `fallback` is the answer when that is not there.
DWORD QueryProcessSelfProtection(DWORD pid, BOOL fallback);
DWORD IsSelfProtected();
