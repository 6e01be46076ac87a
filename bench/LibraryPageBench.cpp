#include "bench/Bench.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"
#include "tests/support/Libraries.h"

using namespace localdata;

namespace {

struct PageCounter : ICSFileHandler {
  int OnFileItem(int, ICSFileItem*) override { return ++rows; }
  void OnEnumEnd() override { SetEvent(ended.get()); }

  int rows = 0;
  UniqueHandle ended = CreateAutoResetEvent();
};

// What the library manager asks for a page, for pages all over a library of that size. A search
// reads the library once, when it is entered; the median leaves that out.
double MeasurePage(int files, const wchar_t* filter) {
  constexpr int kRuns = 101;
  const UniqueDataMgr manager(DataManager::Create());
  int run = 0;
  return MeasureMs(kRuns, [&] {
    PageCounter page;
    EXPECT_EQ(manager->QueryFileCount(filter), files);
    manager->EnumItems(&page, 100, files / 100 * run++ / kRuns, filter, 0);
    WaitForSingleObject(page.ended.get(), INFINITE);
    manager->QueryFileCount(filter);
    EXPECT_EQ(page.rows, 100);
  });
}

}  // namespace

TEST(LibraryPageBench, DoesNotDependOnTheLibrarysSize) {
  FillLibrary(2000);
  const double small[] = {MeasurePage(2000, L""), MeasurePage(2000, L".exe")};
  FillLibrary(200000);
  ReportRatio("Data manager: a page of 200,000 files / of 2,000", MeasurePage(200000, L""),
              small[0], 3);
  ReportRatio("Data manager: a page of a search's 200,000 hits / of 2,000",
              MeasurePage(200000, L".exe"), small[1], 3);
}
