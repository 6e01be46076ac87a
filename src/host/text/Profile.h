#pragma once

#include "platform/window/String.h"

// A value of an INI file, cut to fit `capacity` characters with its terminator.
inline CString ReadIniText(const CString& file, const wchar_t* section, const wchar_t* key,
                           const wchar_t* fallback, int capacity) {
  return FillText(capacity, [&](wchar_t* out) {
    GetPrivateProfileStringW(section, key, fallback, out, capacity, file);
  });
}
