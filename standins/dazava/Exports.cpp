// Dazava.dll: this is the plain edition, with no subtitle and no extra title, and not a beta.
#include "standins/common/Standin.h"

STANDIN_EXPORT int GetSafeSubTitle(wchar_t* buffer, int capacity) {
  return CopyToBuffer(L"", buffer, capacity);
}

STANDIN_EXPORT int GetExTitleW(wchar_t* buffer, int capacity) {
  return CopyToBuffer(L"", buffer, capacity);
}

STANDIN_EXPORT int IsBetaVersion() {
  return FALSE;
}
