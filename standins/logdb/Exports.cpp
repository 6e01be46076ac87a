// TARNDbCom.dll: the log database.
#include <list>
#include <mutex>

#include "platform/window/Boundary.h"
#include "platform/window/Handles.h"
#include "standins/common/Standin.h"
#include "standins/logdb/DataLogic.h"

namespace {

CCriticalSection g_objectsLock;
// A list, because callers hold pointers to its elements: adding another object does not move those
// already handed out. They live until the module's static objects are destroyed.
std::list<DataLogic> g_objects;

}  // namespace

STANDIN_EXPORT bool CreateInterface(const char* name, TARN::ITarnDataLogic** out) {
  if (!name || !out || std::string_view(name) != TARN::kDataLogicName) return false;
  const std::scoped_lock lock(g_objectsLock);
  return CatchAll([&] { *out = &g_objects.emplace_back(); });
}
