/*
 * Times the first and the last page of the log view with 10,000 and with 1,000,000 records, once
 * up to the painted rows and once for the database alone. The second pair shows how much of the
 * first is spent on the queries. The records stay in the store between the two measurements, so
 * the order of adding and measuring matters.
 */
#include "bench/Bench.h"
#include "logs/RealLogCtrl.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/ListWindow.h"
#include "tests/support/Test.h"

namespace {

constexpr int kRuns = 15;

struct Times {
  double firstPage;
  double lastPage;
  double firstPageInDatabase;
  double lastPageInDatabase;
};

// Spread over two days, so that the view's period of one day has to find its start among them.
void AddRecords(int count) {
  // The last field falls from 172,800 seconds, two days, at index 0 to 17 at the last of 10,000.
  // The product is taken in 64 bits, since a million times 172,800 overflows an int.
  LogStore().Add(GetRecordKind("program-log"), count, [&](int index) {
    return NewRecord{TarnData({{"path", "C:\\Programs\\" + std::to_string(index) + ".exe"},
                               {"type", 1 + index % 2},
                               {"result", "防护模式，禁止运行"}}),
                     static_cast<int>(int64_t{count - index} * 2 * 86400 / count)};
  });
}

Times Measure(int records) {
  const std::shared_ptr<LogDatabase> database = LogDatabase::Load();
  ListWindow window;
  CRealLogCtrl view(LogViewKind::kLogs, database);
  view.Create(window.GetRoot());
  view.Show(TRUE);

  // From the request until the rows are painted.
  const auto show = [&](int page) {
    view.OnPageUpdate(page);
    // Dispatches messages until the list has rows, as they arrive through the message loop.
    for (MSG message; view.GetCurrentSource()->GetList()->CountRows(FALSE) == 0 &&
                      GetMessageW(&message, nullptr, 0, 0) > 0;) {
      DispatchMessageW(&message);
    }
    UpdateWindow(window);
  };
  // Made before the period is changed below, so it still covers the view's initial one.
  const LogQuery lastDay = view.GetCurrentSource()->MakeQuery(L"");
  const auto read = [&](const LogQuery& query, int page) {
    int rows = 0;
    database->Count(query);
    // The count is timed along with the fetch. The page has to be full, or the times would compare
    // different amounts of work.
    database->Fetch(query, page, [&](TARN::ITarnData&) { return ++rows; });
    EXPECT_EQ(rows, kLogPageSize);
  };

  Times times{};
  times.firstPage = MeasureMs(kRuns, [&] { show(CRealLogCtrl::kUserQuery); });
  times.firstPageInDatabase = MeasureMs(kRuns, [&] { read(lastDay, 0); });

  view.OnSelect(L"所有", 0, view.GetPeriodCombo());
  EXPECT_EQ(view.GetCurrentSource()->GetList()->GetFooter()->m_nTotal, records);
  // Pages count from 0, and the last one is full only if the page size divides the number of
  // records.
  const int last = records / kLogPageSize - 1;
  times.lastPage = MeasureMs(kRuns, [&] { show(last); });
  times.lastPageInDatabase =
      MeasureMs(kRuns, [&] { read(view.GetCurrentSource()->MakeQuery(L""), last); });
  return times;
}

}  // namespace

TEST(LogPagingBench, AMillionRecordsAgainstTenThousand) {
  AddRecords(10'000);
  const Times few = Measure(10'000);
  // Adds to the 10,000 already there, which makes the million.
  AddRecords(990'000);
  const Times many = Measure(1'000'000);

  ReportRatio("First log page shown, 1,000,000 records / 10,000", many.firstPage, few.firstPage, 5);
  ReportRatio("Last log page shown, 1,000,000 records / 10,000", many.lastPage, few.lastPage, 5);
  ReportRatio("First log page, the database's share", many.firstPageInDatabase,
              few.firstPageInDatabase, 5);
  ReportRatio("Last log page, the database's share", many.lastPageInDatabase,
              few.lastPageInDatabase, 5);
}
