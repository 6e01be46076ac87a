// OrvUtil.dll: there is no service here to start a program elevated, so a process that lacks
// administrator rights is told to ask the system itself.
#include <shlobj.h>

#include "sdk/FamilyLibraries.h"
#include "standins/common/Standin.h"

namespace {

int RunElevatedEx(const wchar_t*, const wchar_t*, DWORD, DWORD, DWORD*) {
  constexpr int kNothingToDo = 0;
  return IsUserAnAdmin() ? kNothingToDo : kElevationNotOffered;
}

}  // namespace

STANDIN_EXPORT int InitLibs(OrvExportTable* table) {
  if (table->count <= kUtilRunElevatedEx) return 1;
  table->entries[kUtilRunElevatedEx] = reinterpret_cast<void (*)()>(&RunElevatedEx);
  table->count = kUtilRunElevatedEx + 1;
  return 0;
}
