/*
 * Drives the list with mouse clicks, hovering and the wheel, and checks what reaches the owner,
 * the shown rows and the row store. The fixture plays the owner: its callbacks record into checks,
 * operations and selections, and react sets what a callback does and returns. Row and check-all
 * boxes report through the message queue, so tests wait for those entries, while the cell boxes'
 * and columns' callbacks are compared right after the click.
 */
#include "tests/ui/ListFixture.h"

namespace {

using ListInput = ListFixture;
using Checks = decltype(ListWindow::checks);
using Calls = decltype(ListWindow::operations);

TEST_F(ListInput, AfterItsDestroyTheHeaderNoLongerReaches) {
  MakeList(kChecks, {Column(kColumnCheckBox)});
  Fill(3);
  // The handler is called directly and the window stays, so the next click still lands on the
  // header's box but must check no row.
  EXPECT_EQ(list->OnDestroy(WM_DESTROY, 0, 0, nullptr), 0);
  Click(Find(kCheckAll));
  EXPECT_EQ(list->CountRows(TRUE), 0);
}

TEST_F(ListInput, CheckBoxesReportToTheOwner) {
  MakeList(kChecks, {Column(kColumnCheckBox)});
  Fill(3);
  Click(Find(kRowBox, 1));
  EXPECT_EQ(list->CountRows(TRUE), 1);
  Click(Find(kCheckAll));
  EXPECT_EQ(list->CountRows(TRUE), 3);
  Click(Find(kRowBox, 2));
  EXPECT_EQ(list->CountRows(TRUE), 2);
  EXPECT_EQ(selections, 3);
  ASSERT_TRUE(WaitUntil([&] { return checks.size() == 3; }));

  Click(Find(kCellBox, 0));
  EXPECT_TRUE(IsChecked(kCellBox, 0));
  // A nonzero answer refuses the change: the box stays checked, although the attempt to clear it
  // is recorded with state 0.
  react = [] { return 1; };
  Click(Find(kCellBox, 0));
  EXPECT_TRUE(IsChecked(kCellBox, 0));
  // Check-all reports an empty row, since it concerns no single one.
  EXPECT_EQ(checks, (Checks{{UM_LIST_CHECK_CHANGED, 1, MakeRow(1)},
                            {UM_LIST_CHECK_CHANGED, 1, {}},
                            {UM_LIST_CHECK_CHANGED, 0, MakeRow(2)},
                            {UM_LIST_BEFORE_ACTION, 1, MakeRow(0)},
                            {UM_LIST_BEFORE_ACTION, 0, MakeRow(0)}}));
}

TEST_F(ListInput, IconsAndLinksCallTheirColumnsCallback) {
  MakeList(kListHeader,
           {Operations(L"OP_LINK"), Operations(L"OP_DETAILS OP_VIEW_FILE OP_ADDTO_WHITE_LIST"),
            Operations(L"OP_DEV_READ_WRITE")});
  // Row 0 has the device type that yields the use icon, row 1 none, so it gets read and write
  // icons. The fourth text of row 1 falls in the link column and gives the link something to
  // click.
  const std::vector<ListRow> rows{{L"0", L"蓝牙"}, {L"1", L"", L"", MakeRow(1)[2]}};
  list->AddRows(rows);
  for (const int id : {kDetailsIcon, kViewIcon, kAddIcon, kReadIcon, kWriteIcon, kLink}) {
    Click(Find(id, 1));
  }
  Click(Find(kUseIcon, 0));
  // The rows exist already, so the new setting has to be applied to them. The click that follows
  // then adds no eighth call.
  list->SetOperationsEnabled(FALSE);
  list->ApplyOperationsEnabled();
  Click(Find(kAddIcon, 1));
  EXPECT_EQ(operations, (Calls{{3, rows[1]},
                               {4, rows[1]},
                               {5, rows[1]},
                               {6, rows[1]},
                               {7, rows[1]},
                               {8, rows[1]},
                               {9, rows[0]}}));
}

TEST_F(ListInput, ADeletedRowLeavesTheStoreUnlessTheOwnerObjects) {
  MakeList(kListHeader, {Column(kColumnDelete)});
  Fill(3);
  Click(Find(kDeleteIcon, 1));
  // Row 2 has moved up to index 1. The failure code keeps it, and showing the stored rows again
  // proves that the store lost number 1 alone.
  react = [] { return E_ABORT; };
  Click(Find(kDeleteIcon, 1));
  EXPECT_EQ(operations, (Calls{{1, MakeRow(1)}, {1, MakeRow(2)}}));
  list->ShowStoredRows({0, 3});
  EXPECT_EQ(GetShownNumbers(), L"0 2");
}

TEST_F(ListInput, OnlyAnAcceptedChoiceReachesTheRowAndTheStore) {
  MakeList(kListHeader, {ComboColumn()});
  list->AddRows({{L"0"}});
  const auto combo = GetChildElement(GetCell(0, 3), 0);
  Choose(combo, 1);
  react = [] { return E_FAIL; };
  Choose(combo, 2);

  // The row was added with one text and is padded with empty ones up to the combo's column. The
  // owner sees the proposed text even when it refuses; afterwards row, store and combo hold the
  // earlier choice again.
  const ListRow accepted{L"0", L"", L"", L"只读"};
  EXPECT_EQ(operations, (Calls{{2, accepted}, {2, {L"0", L"", L"", L"读写"}}}));
  std::vector<ListRow> shown;
  list->GetAllRows(shown);
  EXPECT_EQ(shown, std::vector(1, accepted));
  EXPECT_EQ(list->m_rowStore, std::vector(1, accepted));
  EXPECT_EQ(GetElementText(combo), L"只读");
}

TEST_F(ListInput, TheOwnerMayRefillOrDestroyTheListInAnyCallback) {
  for (const bool destroy : {false, true}) {
    // 0 stands for choosing in the combo, which takes two clicks and so goes through Choose.
    for (const int id : {kRowBox, kCheckAll, kCellBox, kDeleteIcon, kDetailsIcon, 0}) {
      SCOPED_TRACE(testing::Message() << id << (destroy ? " destroyed" : " refilled"));
      checks.clear();
      operations.clear();
      MakeList(kChecks, {ComboColumn(), Column(kColumnCheckBox), Column(kColumnDelete),
                         Operations(L"OP_DETAILS")});
      Fill(1);
      // Runs inside the list's own callback. Refilling replaces row 0 by rows 7 and 8; destroying
      // also pumps the queue, so that pending messages arrive while the click is still being
      // handled.
      react = [&] {
        destroy ? list.reset() : Fill(2, 7);
        if (destroy) PumpPendingMessages();
        return id == kCellBox;
      };
      id ? Click(Find(id)) : Choose(GetChildElement(GetCell(0, 3), 0), 1);

      // The queued report ends with the list.
      if (!destroy || (id != kRowBox && id != kCheckAll)) {
        ASSERT_TRUE(WaitUntil([&] { return checks.size() + operations.size() == 1; }));
        const ListRow& row = checks.empty() ? operations[0].second : std::get<2>(checks[0]);
        // The report must carry the row as it was when clicked, number 0, even if the list holds 7
        // and 8 by now.
        EXPECT_EQ(row.empty() ? L"all" : row[2], id == kCheckAll ? L"all" : MakeRow(0)[2]);
      }
      EXPECT_EQ(!list, destroy);
      if (list) {
        EXPECT_EQ(list->m_rowStore, (std::vector{MakeRow(7), MakeRow(8)}));
      }
    }
  }
}

TEST_F(ListInput, SortButtonsOrderByCodeUnitsAlsoAfterARefill) {
  MakeList(kListHeader | kListSortButtons);
  const auto button = [&](int column) { return GetChildElement(GetHeaderCell(column), 1); };
  // The numbers 9, 10 and 11 compare as text, so ascending order is 10, 11, 9 and the second click
  // reverses it.
  Fill(3, 9);
  Click(button(0));
  EXPECT_EQ(GetShownNumbers(), L"10 11 9");
  Click(button(0));
  EXPECT_EQ(GetShownNumbers(), L"9 11 10");

  list->DeleteAllRows(TRUE);
  list->AddRows({{L"1", L"b"}, {L"2", L"B"}, {L"3"}, {L"4", L"a"}});
  // The descending order on column 0 outlasts the refill and sorts the new rows as well.
  EXPECT_EQ(GetShownNumbers(), L"4 3 2 1");
  Click(button(1));
  // By code units the empty text comes first, then B, a and b. Sorting by this column puts the
  // first column's button in its indeterminate state.
  EXPECT_EQ(GetShownNumbers(), L"3 2 4 1");
  short state = 0;
  QueryAs<IplexaButton>(button(0))->GetCheck(&state);
  EXPECT_EQ(state, kIndeterminate);
  // There are three columns, so index 3 is out of range.
  EXPECT_FALSE(list->SortByColumn(3, TRUE));
}

TEST_F(ListInput, TipsShowTheTipColumnAndNameTheIcons) {
  MakeList(kListHeader, {Operations(L"OP_DETAILS OP_VIEW_FILE")});
  list->SetTipColumn(2);
  Fill(3);
  // Both cases without a tip come after one that shows a tip, so they also see the popup go away.
  const std::pair<CComPtr<IplexaElement>, CString> cases[] = {
      {GetCell(0, 2), MakeRow(0)[2]},   {GetCell(0, 1), L""},
      {Find(kDetailsIcon, 0), L"详情"}, {Find(kViewIcon, 0), L"查看文件"},
      {GetCell(2, 2), MakeRow(2)[2]},   {GetHeaderCell(2), L""},
  };
  for (const auto& [element, tip] : cases) {
    Hover(element);
    EXPECT_TRUE(WaitUntil([&] { return GetPopupText() == tip; })) << tip;
  }
}

TEST_F(ListInput, TheWheelReachesTheLastRowAndARefillStartsAtTheTop) {
  MakeList(kChecks);
  Fill(100);
  const LONG top = GetElementRect(GetRow(0)).top;
  TurnWheel(m_hWnd, PointOn(GetCell(3, 1)), -40);
  // However far the wheel turns, the last row comes to rest at the list's bottom edge, within a
  // pixel, and its box can be clicked there.
  EXPECT_NEAR(GetElementRect(GetRow(99)).bottom, kListRect.bottom, 1);
  Click(Find(kRowBox, 99));
  EXPECT_TRUE(IsChecked(kRowBox, 99));
  Fill(100);
  EXPECT_EQ(GetElementRect(GetRow(0)).top, top);
}

TEST_F(ListInput, ChecksThePointersRowAndTheCurrentPageStandOut) {
  MakeList(
      kChecks | kListSortButtons,
      {Column(kColumnCheckBox),
       ComboColumn(),
       Operations(L"OP_LINK"),
       {L"OP_DETAILS OP_VIEW_FILE OP_ADDTO_WHITE_LIST OP_DEV_READ_WRITE", this, {L"操作", 138}}});
  list->SetMarkRowsByPrefix(1);
  list->SetTipColumn(2);
  list->CreateFooter(GetRoot(), 100, TRUE, nullptr);
  for (int number = 1; number <= 1200; ++number) {
    ListRow row = MakeRow(number);
    if (number % 7 == 0) row[0] = L"S" + row[0];
    // These fill the check box, combo and link columns; every third row has its cell box checked.
    row.insert(row.end(), {number % 3 ? L"false" : L"true", L"只读", L"复制到U盘的文件清单"});
    // Set before each row is added, so a row takes the setting in force at that moment: every
    // fifth has its data-changing icons disabled.
    list->SetOperationsEnabled(number % 5 != 0);
    list->AddRow(row, FALSE, number % 4 == 0);
  }
  list->GetFooter()->UpdateButtons();
  list->Refresh();
  Hover(GetCell(2, 2));
  ASSERT_TRUE(WaitUntil([] { return !GetPopupText().IsEmpty(); }));
  SaveScreenshot(m_hWnd, L"list");

  constexpr COLORREF kAccent = RGB(0x1F, 0x6F, 0xD6), kWash = RGB(0xEA, 0xF2, 0xFD),
                     kWhite = RGB(255, 255, 255);
  const auto colorOf = [&](IplexaElement* element) {
    const RECT rect = GetElementRect(element);
    return GetScreenPixel(m_hWnd, {rect.left + 4, (rect.top + rect.bottom) / 2 - 4});
  };
  // Numbers start at 1, so row index 3 is number 4, which was added checked, and index 4 is number
  // 5, which was not.
  EXPECT_EQ(colorOf(Find(kRowBox, 3)), kAccent);
  EXPECT_EQ(colorOf(Find(kRowBox, 4)), kWhite);
  EXPECT_EQ(colorOf(GetRow(2)), kWash);
  EXPECT_EQ(colorOf(Find(30021)), kAccent);
  EXPECT_NE(colorOf(Find(30022)), kAccent);
}

}  // namespace
