#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// `relative` joined to `dir`; empty when they cannot be combined. A null `relative` gives `dir`.
CString CombinePath(const wchar_t* dir, const wchar_t* relative);

// The path without its last element.
CString GetParentPath(const CString& path);

// The file of a loaded module (null: the program); empty when it is longer than MAX_PATH.
CString GetModulePath(HMODULE module);

// CreateFileW with normal attributes; null on failure.
UniqueHandle OpenFileHandle(const wchar_t* path, DWORD access, DWORD share, DWORD disposition);

// For a process with more rights than the users who can write the folder: the file itself, never
// what a link, a mount point or a second name of another file would lead to. Null for those, for a
// folder, and on failure.
UniqueHandle OpenOwnFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition);

// The folder, created with the access list of `descriptor` (text form) when it is missing. One that
// exists is taken only when it is a folder of its own (no link or mount point) that the system,
// the administrators' group or one of its members, or this process's user owns: whoever else made
// it would choose what lands in it. False when it is refused or cannot be made.
bool EnsureOwnFolder(const wchar_t* path, const wchar_t* descriptor);

// True only when every byte was written.
bool WriteAll(HANDLE file, std::string_view bytes);

// From the current position to the end; nothing when a read fails.
std::optional<std::string> ReadAll(HANDLE file);
std::optional<std::string> ReadWholeFile(const wchar_t* path);

// Writes beside the file and then replaces it, so that a failure leaves the old content whole.
bool ReplaceWholeFile(const wchar_t* path, std::string_view bytes);
