// TARNDbCom.dll: the log database.
#include <list>
#include <mutex>
#include <optional>

#include "platform/window/Boundary.h"
#include "platform/window/Handles.h"
#include "standins/common/Standin.h"
#include "standins/logdb/LogStore.h"

namespace {

// Any thread. It knows no query function, and so has nothing to tell a callback.
class DataLogic final : public TARN::ITarnDataLogic5 {
 public:
  void Advise(TARN::ITarnDataCallBack*) override {}
  void Unadvise(TARN::ITarnDataCallBack*) override {}
  int GetVersion() override { return TARN::kDataLogicVersion; }
  bool QueryData(TARN::ITarnData*) override { return false; }
  TARN::ITarnData* CreateData() override { return new (std::nothrow) TarnData; }

  bool PushData(TARN::ITarnData* record) override {
    const std::scoped_lock lock(m_lock);
    return record && CatchAll(false, [&] {
             return (m_store ? *m_store : m_store.emplace()).Push(*static_cast<TarnData*>(record));
           });
  }

 private:
  CCriticalSection m_lock;
  std::optional<LogStore> m_store;
};

CCriticalSection g_objectsLock;
std::list<DataLogic> g_objects;

}  // namespace

STANDIN_EXPORT bool CreateInterface(const char* name, TARN::ITarnDataLogic** out) {
  if (!name || !out || std::string_view(name) != TARN::kDataLogicName) return false;
  const std::scoped_lock lock(g_objectsLock);
  return CatchAll([&] { *out = &g_objects.emplace_back(); });
}
