// HostSetting.dll. Its objects are never destroyed: callers use them until the process ends.
#include "standins/common/Standin.h"
#include "standins/hostsetting/HostSetting.h"
#include "standins/hostsetting/SharedMemory.h"

STANDIN_EXPORT BOOL CreateHostSetting(IHostSetting** out) {
  return out && CatchAll([&] { *out = new HostSetting; });
}

STANDIN_EXPORT BOOL CreateSharedMemory(ISharedMemory** out) {
  return out && CatchAll([&] { *out = new SharedMemory; });
}
