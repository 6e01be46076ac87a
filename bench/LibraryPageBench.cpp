/*
 * Compares the cost of one page of 100 files in a library of 2,000 with that in one of 200,000,
 * where a ratio near 1 means that size does not matter. One test calls the data manager directly,
 * with and without a filter; the other drives the real window and waits for its page numbers. Both
 * refill the same library, so the small one has to be measured before the large one replaces it.
 */
#include "bench/Bench.h"
#include "host/Messages.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/list/ListTypes.h"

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
  // The page index is computed from left to right and stays in range: run 100 asks for page 19 of
  // 20, or page 1,980 of 2,000.
  return MeasureMs(kRuns, [&] {
    PageCounter page;
    EXPECT_EQ(manager->QueryFileCount(filter), files);
    manager->EnumItems(&page, 100, files / 100 * run++ / kRuns, filter, 0);
    // The handler lives on this call's stack, so it must not go before OnEnumEnd has been
    // signalled.
    WaitForSingleObject(page.ended.get(), INFINITE);
    manager->QueryFileCount(filter);
    EXPECT_EQ(page.rows, 100);
  });
}

// The same in the real window: from the footer's message to the painted rows.
double MeasureShownPage(const ListDialog& manager, int files) {
  constexpr int kRuns = 21;
  FillLibrary(files);
  const auto waitForPage = [&](int page) {
    const CString numbers = FormatText(L"%d-%d", page * 100 + 1, page * 100 + 100);
    do {
      PumpPendingMessages();
    } while (manager.GetNumbers() != numbers);
    PumpPendingMessages();
    UpdateWindow(manager);
  };
  manager.Click(kShowButton);
  waitForPage(0);
  int run = 0;
  return MeasureMs(kRuns, [&] {
    // Successive pages differ, so the numbers of the previous page cannot end the wait. With 2,000
    // files the pages are 1 to 19, then 0; with 200,000 they are 100 to 1,900, then 0.
    const int page = ++run % 20 * (files / 2000);
    SendMessageW(manager, UM_LIST_PAGE_CHANGED, 0, page);
    waitForPage(page);
  });
}

using LibraryWindowBench = MainWindowFixture;

}  // namespace

TEST_F(LibraryWindowBench, DoesNotDependOnTheLibrarysSize) {
  Open();
  SendMessageW(*m_main, UM_OPEN_WHITELIST_MANAGE, 0, 0);
  const ListDialog manager(FindWindowW(nullptr, L"白名单库管理"));
  const double small = MeasureShownPage(manager, 2000);
  ReportRatio("Library manager: showing a page of 200,000 files / of 2,000",
              MeasureShownPage(manager, 200000), small, 3);
}

TEST(LibraryPageBench, DoesNotDependOnTheLibrarysSize) {
  FillLibrary(2000);
  const double small[] = {MeasurePage(2000, L""), MeasurePage(2000, L".exe")};
  FillLibrary(200000);
  ReportRatio("Data manager: a page of 200,000 files / of 2,000", MeasurePage(200000, L""),
              small[0], 3);
  ReportRatio("Data manager: a page of a search's 200,000 hits / of 2,000",
              MeasurePage(200000, L".exe"), small[1], 3);
}
