// The libraries that the verifier itself has loaded, in this process, while they stay loaded. Any
// thread.
#pragma once

#include "platform/window/Handles.h"

// Which file it is: its volume and its index there. What a path names can change; this cannot.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

// False when the handle's file cannot be told.
bool GetFileIdentity(HANDLE file, FileIdentity* out);

// Notes that `module` was loaded, by the verifier, from the file that it had checked. The note
// goes when the module is unloaded. Where the system cannot say so, nothing is noted.
void NoteVerifiedModule(HMODULE module, const FileIdentity& file);

// The module that the path names, with one more reference for the caller, when the verifier
// loaded it and the path still names the file that it was loaded from: while a library is
// loaded, nobody can write its file, so that file is still what was checked. Null otherwise.
HMODULE ReferenceVerifiedModule(const wchar_t* path);

// The library that the verifier approved last, with the handle that it was hashed through. While
// that is held nobody can write, move or delete the file (and Windows lets nobody rename a folder
// above an open file), so the load that follows at once needs no second hash. The next call into
// the verifier lets it go, whatever it asks, so that no file stays locked for longer than that.
void KeepApprovedLibrary(const wchar_t* path, UniqueHandle file);
void ForgetApprovedLibrary();

// The kept handle when it was kept for this same path; null otherwise. Nothing is kept after.
UniqueHandle TakeApprovedLibrary(const wchar_t* path);
