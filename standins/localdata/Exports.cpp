// LocalDataMgr.dll: keeps the white list and scans for it. It enforces nothing.
#include "platform/window/Boundary.h"
#include "standins/common/Standin.h"
#include "standins/localdata/DataManager.h"

STANDIN_EXPORT ILocalDataMgr* CreateLocalDataMgr() {
  // A stopped thread that was held up in a handler may return here after the library was freed.
  static const wchar_t inThisModule = 0;
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     &inThisModule, &self);
  return CatchAll<ILocalDataMgr*>(nullptr, localdata::DataManager::Create);
}
