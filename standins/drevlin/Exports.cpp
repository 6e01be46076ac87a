// Drevlin.dll: there is no self-protection driver here, so no process is protected.
#include "standins/common/Standin.h"

STANDIN_EXPORT void IsProcessProtect(DWORD* isProtected, DWORD, DWORD* state, DWORD) {
  if (isProtected) *isProtected = FALSE;
  if (state) *state = 0;
}
