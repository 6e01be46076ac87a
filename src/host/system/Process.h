// Finding and starting processes. Any thread.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <optional>
#include <vector>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// Fills a caller's buffer with all of the text, or empties it. False for an empty text too.
bool CopyWhole(const CString& text, wchar_t* out, DWORD chars);

// Nothing when the system gives no snapshot.
std::optional<std::vector<PROCESSENTRY32W>> ListProcesses();

// The full path of the process's program; empty when the process cannot be opened.
CString GetProcessImagePathById(DWORD pid);

// The same with short names spelled out. Returns its length; 0 when it fails or does not fit, and
// for a buffer of under 100 characters.
DWORD GetProcessImagePathLong(DWORD pid, wchar_t* out, DWORD chars);

// The path is compared in any case. `pid` may be null.
BOOL FindProcessByImagePath(const CString& path, DWORD* pid);

HWND FindWindowOfProcess(const wchar_t* className, DWORD pid);

// Null on failure.
UniqueHandle OpenTokenOf(HANDLE process, DWORD access);

// The account that the process runs as, without its domain; empty on failure.
CString GetTokenUserName(HANDLE process);

// Whether the family's self-protection covers the process; 0 without its library.
DWORD IsProcessProtect(const DWORD* pid, DWORD* state);

// Makes a relative path one from the module's folder (null: the program's). FALSE, with `out`
// emptied, for an empty path, a buffer under MAX_PATH, or a result that would be cut off.
BOOL ResolveModuleRelativePath(HMODULE module, const wchar_t* path, wchar_t* out, DWORD outChars);

// Starts exactly `program`, a full path, with that command line. Returns the process, or null.
UniqueHandle StartProcess(const CString& program, const CString& commandLine, WORD showCmd);

BOOL StartProgram(HMODULE base, const wchar_t* path, const wchar_t* arguments, WORD showCmd,
                  BOOL waitIdle, DWORD waitMs);
