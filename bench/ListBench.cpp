/*
 * Measures the program's own list in three ways: filling and painting against the system's list
 * view, removing checked rows at two sizes, and refilling many times while heap and engine objects
 * are counted. The first test gives both lists the same rows and times them up to the finished
 * painting. The others compare the list with itself, so their earlier figure serves as the
 * reference.
 */
#include <commctrl.h>

#include <limits>

#include "bench/Bench.h"
#include "tests/support/ListWindow.h"
#include "tests/support/Stock.h"
#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"

namespace {

constexpr int kPageRows = 100;

// The four cells added here bring a row to the seven that MeasureListView reads by index.
std::vector<ListRow> MakePage(int count) {
  std::vector<ListRow> rows;
  for (int number = 0; number < count; ++number) {
    ListRow row = ListWindow::MakeRow(number);
    row.insert(row.end(), {L"192.168.10.24", L"502", L"TCP", L"已阻止"});
    rows.push_back(row);
  }
  return rows;
}

const ListHeader kMoreColumns{{L"地址", 120}, {L"端口", 80}, {L"协议", 80}, {L"结果", 100}};

double GetHeapKilobytes() {
  return CountHeapBytes() / 1024.0;
}

// The system's list view, at its best: double-buffered, and not redrawn while it is filled.
double MeasureListView(HWND parent, const std::vector<ListRow>& rows) {
  const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  const RECT& rect = ListWindow::kListRect;
  const HWND view =
      CreateWindowW(WC_LISTVIEWW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent, {}, {}, {});
  ListView_SetExtendedListViewStyle(view, LVS_EX_DOUBLEBUFFER | LVS_EX_CHECKBOXES);
  // Inserting at index 0 pushes the earlier columns to the right, so the widths end up reversed:
  // 70, 150, 240, 120, 80, 80, 100. The last four match kMoreColumns.
  for (const int width : {100, 80, 80, 120, 240, 150, 70}) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    ListView_InsertColumn(view, 0, &column);
  }
  const double time = MeasureMs(51, [&] {
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(view);
    for (int row = 0; row < kPageRows; ++row) {
      LVITEMW item{};
      item.iItem = row;
      ListView_InsertItem(view, &item);
      for (int column = 0; column < 7; ++column) {
        ListView_SetItemText(view, row, column, const_cast<LPWSTR>(rows[row][column].GetString()));
      }
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    // Filling with redraw off leaves nothing painted, so the whole view is invalidated and painted
    // here, inside the measured time.
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  });
  EXPECT_EQ(ListView_GetItemCount(view), kPageRows);
  DestroyWindow(view);
  return time;
}

TEST(ListBench, FillAndPaintAgainstTheSystem) {
  ListWindow window;
  const auto rows = MakePage(kPageRows);
  const double reference = MeasureListView(window, rows);
  window.MakeList(kListHeader | kListCheckBoxes);
  window.list->SetHeader(kMoreColumns, TRUE);
  window.list->SetTipColumn(2);
  const double measured = MeasureMs(51, [&] {
    window.list->DeleteAllRows(TRUE);
    window.list->AddRows(rows);
    // UpdateWindow does nothing without an update region; this check shows that the next line
    // really paints.
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    UpdateWindow(window);
  });
  ReportRatio("Fill and paint 100 x 7 cells / the system's list view", measured, reference, 1.5);
}

TEST(ListBench, RemovalIsLinear) {
  ListWindow window;
  window.MakeList(kListHeader | kListCheckBoxes);
  const auto measure = [&](int count) {
    // The shortest of five runs is kept, as other load on the machine can only lengthen a run.
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < 5; ++run) {
      // A removal takes half of the rows away, so the list is built anew for the next run, outside
      // the measured time.
      window.list->DeleteAllRows(TRUE);
      for (int row = 0; row < count; ++row)
        window.list->AddRow(window.MakeRow(row), FALSE, row % 2);
      window.list->Refresh();
      best =
          std::min(best, MeasureMs(1, [&] { window.list->RemoveRowsByCheck(kRemoveCheckedRows); }));
      EXPECT_EQ(window.list->CountRows(FALSE), count / 2);
    }
    return best;
  };
  // The larger list no longer fits the caches; a quadratic removal would come out near 10.
  ReportRatio("Remove every other of 20,000 rows / ten times that of 2,000", measure(20000),
              10 * measure(2000), 3);
}

TEST(ListBench, RefillsLeaveNothingBehind) {
  ListWindow window;
  window.MakeList(kListHeader | kListCheckBoxes,
                  {{L"OP_DETAILS OP_LINK", &window, {L"操作", 100}}});
  window.list->SetTipColumn(2);
  const auto refill = [&](int times) {
    for (int time = 0; time < times; ++time) {
      // The second argument goes through 0, 100, up to 900 and then starts over, so later refills
      // repeat earlier ones and give no reason to grow.
      window.Fill(kPageRows, time % 10 * kPageRows);
      PumpPendingMessages();
    }
  };
  // Two full rounds of the ten variants come first, so that what is allocated once and kept
  // belongs to the baseline.
  refill(20);
  const double memory = GetHeapKilobytes();
  const int objects = CountLiveEngineObjects();
  refill(2000);
  // After 200 more rounds the heap may be 2 percent larger, whereas the engine's objects may not
  // increase at all.
  ReportRatio("Heap after 2,000 refills / before", GetHeapKilobytes(), memory, 1.02, "KB");
  // An advise holds its element, so this counts those too.
  ReportRatio("Engine objects after 2,000 refills / before", CountLiveEngineObjects(), objects, 1,
              "");
}

}  // namespace
