#pragma once

#include <list>
#include <vector>

#include "platform/window/Handles.h"
#include "standins/logdb/LogStore.h"

// The library's interface. Any thread: calls that overlap use a connection each.
class DataLogic final : public TARN::ITarnDataLogic5 {
 public:
  void Advise(TARN::ITarnDataCallBack* callback) override;
  void Unadvise(TARN::ITarnDataCallBack* callback) override;
  int GetVersion() override { return TARN::kDataLogicVersion; }
  bool PushData(TARN::ITarnData* record) override;
  // "max_count" limits nothing: counts, pages and exports are always whole.
  bool QueryData(TARN::ITarnData* request) override;
  TARN::ITarnData* CreateData() override { return new (std::nothrow) TarnData; }

 private:
  bool WithStore(const std::function<bool(LogStore&)>& work);
  bool Query(LogStore& store, TarnData& request);
  bool Deliver(int notifyId, TarnData& record);

  CCriticalSection m_storesLock;
  std::list<LogStore> m_idleStores;

  // Held while a row is delivered, so that a callback is out of use once it is unadvised.
  CCriticalSection m_callbacksLock;
  std::vector<TARN::ITarnDataCallBack*> m_callbacks;
};
