#pragma once

#include <windows.h>

#include <optional>

#include "platform/window/String.h"

// The value when it exists and is a string of at most `maxChars` characters, else the empty text.
CString ReadRegistryString(HKEY root, const wchar_t* key, const wchar_t* name,
                           int maxChars = MAX_PATH);

std::optional<DWORD> ReadRegistryDword(HKEY root, const wchar_t* key, const wchar_t* name);

// These create the key when it is missing.
bool WriteRegistryString(HKEY root, const wchar_t* key, const wchar_t* name, const CString& value);
bool WriteRegistryDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value);
