// Further questions about processes and tokens, and ending processes. Any thread.
#pragma once

#include <windows.h>

#include <set>

#include "platform/window/String.h"

// FALSE, too, when the path does not fit.
BOOL GetProcessImagePath(DWORD pid, wchar_t* out, int chars);

// 0, or the empty text, when the process is not found.
DWORD GetProcessIdOfHandle(HANDLE process);
CString GetProcessNameById(DWORD pid);
BOOL GetParentProcess(DWORD pid, DWORD* parentPid, CString& parentName);

// Counts, and may end, the processes whose lower-cased path holds `needle`.
int CountProcessesByPath(const wchar_t* needle, BOOL terminate);

// FALSE when the system gives no snapshot. The second adds to the set; the others replace it.
BOOL CollectProcessIdsByName(const CString& exeName, std::set<DWORD>& ids);
BOOL CollectChildProcessIds(DWORD parentPid, std::set<DWORD>& ids);
BOOL CollectThreadIds(DWORD pid, std::set<DWORD>& ids);

BOOL TerminateProcessById(DWORD pid, UINT exitCode = 0);
void TerminateProcessSet(const std::set<DWORD>& ids);

// Makes the name exist for the life of the process, unless it does already. FALSE when it cannot.
BOOL ProbeNamedMutex(const wchar_t* name);

BOOL IsUserAdmin();

// Starts a program as the desktop's user, without our elevation. `error` gets the reason of a
// failure.
BOOL CreateProcessWithShellToken(const wchar_t* application, wchar_t* commandLine,
                                 const wchar_t* folder, STARTUPINFOW* startup,
                                 PROCESS_INFORMATION* started, DWORD* error);
