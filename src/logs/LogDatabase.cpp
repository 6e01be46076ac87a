#include "logs/LogDatabase.h"

#include <mutex>

#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "platform/window/Boundary.h"

namespace {

constexpr int kMaxCount = 1000;
constexpr int kNotifyId = 12101;

class RowReceiver final : public TARN::ITarnDataCallBack {
 public:
  explicit RowReceiver(const LogDatabase::RecordReader& read) : m_read(read) {}

  bool OnTarnData(int notifyId, const TARN::RowBlock* row, int) override {
    if (notifyId != kNotifyId || !m_bWanted) return false;
    if (!row || !row->record) return true;
    m_bFailed = !CatchAll([&] { m_bWanted = m_read(*row->record); });
    m_bWanted = m_bWanted && !m_bFailed;
    return m_bWanted;
  }

  bool HasFailed() const { return m_bFailed; }

 private:
  const LogDatabase::RecordReader& m_read;
  bool m_bWanted = true;
  bool m_bFailed = false;
};

}  // namespace

std::shared_ptr<LogDatabase> LogDatabase::Load() {
  UniqueModule library(TrustedLoadLibrary(GetDataLogicPath()));
  if (!GetExport<TARN::CreateInterfaceFn>(library.get(), "CreateInterface")) return nullptr;

  TARN::ITarnDataLogic5* logic = CreateDataLogic(library.get());
  if (!logic) {
    LogTrace(L"TARNDbCom.dll 版本太低");
    return nullptr;
  }
  return std::make_shared<LogDatabase>(*logic, std::move(library));
}

std::optional<int> LogDatabase::Count(const LogQuery& query) {
  const TARN::UniqueData request = CreateRequest(query, query.countFunction);
  int count = 0;
  if (!request || !m_logic.QueryData(request.get()) ||
      request->GetInt("result", &count) != TARN::kOk || count < 0) {
    return std::nullopt;
  }
  return count;
}

bool LogDatabase::Fetch(const LogQuery& query, int page, const RecordReader& read) {
  const TARN::UniqueData request = CreateRequest(query, query.dataFunction);
  if (!request) return false;
  request->SetInt("page_no", page);
  request->SetInt("notify_id", kNotifyId);

  const std::scoped_lock lock(m_fetchLock);
  RowReceiver receiver(read);
  m_logic.Advise(&receiver);
  const ScopeExit unadvise([&] { m_logic.Unadvise(&receiver); });
  return m_logic.QueryData(request.get()) && !receiver.HasFailed();
}

TARN::UniqueData LogDatabase::CreateRequest(const LogQuery& query, const char* function) {
  TARN::UniqueData request(m_logic.CreateData());
  if (!request) return nullptr;

  request->SetInt("max_count", kMaxCount);
  request->SetInt("page_size", kLogPageSize);
  if (!query.searchText.IsEmpty()) {
    request->SetString("search_text", ToUtf8(query.searchText).c_str());
  }
  for (const auto& [key, value] : query.filters)
    request->SetInt(key, value);
  request->SetString("function", function);
  return request;
}
