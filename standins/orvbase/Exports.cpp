// OrvBase.dll: the interface must be able to load it, and calls none of its functions.
#include "sdk/FamilyLibraries.h"
#include "standins/common/Standin.h"

STANDIN_EXPORT int InitLibs(OrvExportTable* table) {
  table->count = 0;
  return 0;
}
