#include "platform/window/Registry.h"

#include <shlwapi.h>

CString ReadRegistryString(HKEY root, const wchar_t* key, const wchar_t* name, int maxChars) {
  // The registry does not promise a terminator; the buffer has one beyond the size given.
  return FillText(maxChars + 1, [&](wchar_t* out) {
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(maxChars + 1) * sizeof(wchar_t);
    if (SHGetValueW(root, key, name, &type, out, &size) != ERROR_SUCCESS || type != REG_SZ) {
      *out = L'\0';
    }
  });
}

std::optional<DWORD> ReadRegistryDword(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (SHGetValueW(root, key, name, &type, &value, &size) != ERROR_SUCCESS || type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

bool WriteRegistryString(HKEY root, const wchar_t* key, const wchar_t* name, const CString& value) {
  const DWORD size = static_cast<DWORD>(value.GetLength() + 1) * sizeof(wchar_t);
  return SHSetValueW(root, key, name, REG_SZ, value.GetString(), size) == ERROR_SUCCESS;
}

bool WriteRegistryDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value) {
  return SHSetValueW(root, key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}
