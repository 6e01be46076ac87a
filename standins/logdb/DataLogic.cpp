/*
 * Answers the TARN data interface from the log database. PushData() and QueryData() borrow a
 * connection through WithStore(); Query() picks the record kind by the function's name and either
 * sets a count in the request or sends rows through Deliver() to the advised callbacks. Idle
 * connections and callbacks each have their own lock, and no lock on the connections is held while
 * one is at work.
 */
#include "standins/logdb/DataLogic.h"

#include <algorithm>
#include <mutex>

#include "platform/window/Boundary.h"

namespace {

RecordSelection ReadSelection(const RecordKind& kind, const TarnData& request) {
  RecordSelection selection{kind};
  const int* filter = kind.filter ? request.Find<int>(kind.filter->parameter) : nullptr;
  // The value that stands for everything leaves the filter unset, just as a missing parameter
  // does.
  if (filter && *filter != kind.filter->everything) selection.filter = *filter;
  if (const int* limit = request.Find<int>("time_limit")) selection.maxAgeSeconds = *limit;
  selection.searchText = request.Get<std::string>("search_text");
  return selection;
}

}  // namespace

void DataLogic::Advise(TARN::ITarnDataCallBack* callback) {
  const std::scoped_lock lock(m_callbacksLock);
  if (callback) CatchAll([&] { m_callbacks.push_back(callback); });
}

void DataLogic::Unadvise(TARN::ITarnDataCallBack* callback) {
  const std::scoped_lock lock(m_callbacksLock);
  std::erase(m_callbacks, callback);
}

bool DataLogic::PushData(TARN::ITarnData* record) {
  return record &&
         WithStore([&](LogStore& store) { return store.Push(*static_cast<TarnData*>(record)); });
}

bool DataLogic::QueryData(TARN::ITarnData* request) {
  return request &&
         WithStore([&](LogStore& store) { return Query(store, *static_cast<TarnData*>(request)); });
}

// A connection that has failed is not used again.
bool DataLogic::WithStore(const std::function<bool(LogStore&)>& work) {
  return CatchAll(false, [&] {
    std::list<LogStore> taken;
    // The lock covers only this statement. Splicing moves the connection itself out of the idle
    // list, and if `work` throws, it is closed along with `taken` and never gets back there.
    if (const std::scoped_lock lock(m_storesLock); !m_idleStores.empty()) {
      taken.splice(taken.end(), m_idleStores, m_idleStores.begin());
    }
    const bool done = work(taken.empty() ? taken.emplace_back() : taken.front());

    const std::scoped_lock lock(m_storesLock);
    m_idleStores.splice(m_idleStores.begin(), taken);
    return done;
  });
}

bool DataLogic::Query(LogStore& store, TarnData& request) {
  const std::string function = request.Get<std::string>("function");
  for (const RecordKind& kind : GetRecordKinds()) {
    const std::string prefix = "Query" + std::string(kind.stem);
    if (function == prefix + "Count") {
      const int64_t count = store.Count(ReadSelection(kind, request));
      request.SetInt("result", static_cast<int>(std::min<int64_t>(count, INT_MAX)));
      return true;
    }
    if (function == prefix + "Data") {
      const int64_t page = request.Get<int>("page_no");
      const int64_t size = request.Get<int>("page_size");
      // Page 2 of size 50 skips 100 rows and reads 50; a negative page or a size of 0 reads
      // everything. The numbers are 64 bits wide so that the product cannot overflow.
      const bool paged = page >= 0 && size > 0;
      const int notifyId = request.Get<int>("notify_id");
      store.Read(ReadSelection(kind, request), paged ? page * size : 0,
                 paged ? size : LogStore::kNoLimit,
                 [&](TarnData& record) { return Deliver(notifyId, record); });
      return true;
    }
  }
  return false;
}

bool DataLogic::Deliver(int notifyId, TarnData& record) {
  const TARN::RowBlock row{{}, &record};
  const std::scoped_lock lock(m_callbacksLock);
  bool wanted = false;
  // By index, since a callback may unadvise itself.
  for (size_t index = 0; index < m_callbacks.size(); ++index) {
    // The |= calls a callback even if an earlier one wants more. Reading goes on while one of them
    // does, and stops after the first row if there are none.
    wanted |= m_callbacks[index]->OnTarnData(notifyId, &row, 0);
  }
  return wanted;
}
