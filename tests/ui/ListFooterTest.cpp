/*
 * Checks the list's paging footer in its two ways of working. With local paging the list stores
 * all rows and the footer swaps the shown ones; otherwise a click reports the wanted page to a
 * callback or by a posted message, and the owner supplies the rows. MakeFooter sets total and rows
 * before UpdateButtons, which brings the controls in line with them, and GetEnabled turns those
 * controls into a text to compare.
 */
#include "tests/ui/ListFixture.h"

namespace {

constexpr int kPrevious = 30019, kNext = 30020, kLabel1 = 30021, kFirst = 30026, kLast = 30027;

class ListFooter : public ListFixture {
 protected:
  void MakeFooter(int pageSize, BOOL localPaging, int total) {
    MakeList(kChecks);
    list->CreateFooter(GetRoot(), pageSize, localPaging, m_hWnd);
    footer = list->GetFooter();
    footer->m_pPageCallback = this;
    footer->m_nTotal = total;
    // Local paging needs every row in the store; otherwise one page is loaded, such as 100 rows of
    // 1001.
    Fill(localPaging ? total : pageSize);
    footer->UpdateButtons();
  }

  // The controls that can be clicked, as in "< 6 7 >". Also sees that none overlaps another.
  CString GetEnabled() const {
    CString text;
    LONG right = 0;
    for (const int id : {kFirst, kPrevious, 30021, 30022, 30023, 30024, 30025, kNext, kLast}) {
      // Disabled controls are measured too, since they still take up room; they are left out of
      // the text alone.
      EXPECT_GE(GetElementRect(Find(id)).left, right) << id;
      right = GetElementRect(Find(id)).right;
      if (!IsEnabled(Find(id))) continue;
      const bool isBack = id == kFirst || id == kPrevious;
      text += isBack ? L"<" : id == kNext || id == kLast ? L">" : GetElementText(Find(id));
      text += L" ";
    }
    EXPECT_EQ(right, kListRect.right);
    return text.TrimRight();
  }

  std::shared_ptr<CListFooter> footer;
};

TEST_F(ListFooter, ClicksWalkThroughThePages) {
  MakeFooter(100, FALSE, 1001);
  EXPECT_EQ(GetEnabled(), L"1 2 3 4 5 > >");
  // Each step holds the id to click, the page expected, counted from 1, and the controls
  // afterwards. 1001 rows at 100 a page make 11 pages, labelled 1-5, 6-10 and 11; next and
  // previous move to the first page of the neighbouring group, so next on page 3 leads to 6.
  const std::tuple<int, int, const wchar_t*> steps[] = {
      {kLabel1 + 2, 3, L"1 2 3 4 5 > >"},
      {kNext, 6, L"< < 6 7 8 9 10 > >"},
      {kLabel1 + 1, 7, L"< < 6 7 8 9 10"},  // Four before the last: onward from page 6 alone.
      {kLabel1, 6, L"< < 6 7 8 9 10 > >"},
      {kNext, 11, L"< < 11"},
      {kPrevious, 6, L"< < 6 7 8 9 10 > >"},
      {kFirst, 1, L"1 2 3 4 5 > >"},
      {kLast, 11, L"< < 11"},
  };
  for (const auto& [id, page, enabled] : steps) {
    Click(Find(id));
    footer->UpdateButtons();  // As an owner does when the page has arrived.
    // Pages are reported from 0, and the exchange empties the record for the next step.
    EXPECT_EQ(std::exchange(pages, {}), std::vector{page - 1});
    EXPECT_EQ(GetEnabled(), enabled);
  }
  SaveScreenshot(m_hWnd, L"list-footer");

  // Page 11 is current, so these clicks hit its own label, a disabled label and, with the list
  // busy, the first-page button. None may report.
  Click(Find(kLabel1));
  Click(Find(kLabel1 + 1));
  list->m_bBusy = true;
  Click(Find(kFirst));
  EXPECT_TRUE(pages.empty() && postedPages.empty());

  footer->Reset();
  footer->m_nTotal = 250;
  footer->UpdateButtons();
  EXPECT_EQ(GetEnabled(), L"1 2 3");
  Fill(0);
  footer->Reset();
  footer->UpdateButtons();
  EXPECT_FALSE(IsElementVisible(Find(kLabel1)));
}

TEST_F(ListFooter, LocalPagingShowsTheStoredRowsAndKeepsCheckAll) {
  MakeFooter(3, TRUE, 7);
  EXPECT_EQ(GetShownNumbers(), L"0 1 2");
  Click(Find(kCheckAll));
  Click(Find(kLabel1 + 2));
  EXPECT_EQ(GetShownNumbers(), L"6");
  Click(Find(kLabel1 + 1));
  EXPECT_EQ(GetShownNumbers(), L"3 4 5");
  // Pages hold rows 0-2, 3-5 and 6. The count covers the three rows shown, not the seven stored.
  EXPECT_EQ(list->CountRows(TRUE), 3);
  EXPECT_EQ(list->m_rowStore.size(), 7u);
}

// The box may follow the rows, but the pages that come after follow a click on it alone.
TEST_F(ListFooter, OnlyAClickOnCheckAllChecksThePagesThatFollow) {
  MakeFooter(3, TRUE, 7);
  for (int row = 0; row < 3; ++row)
    Click(Find(kRowBox, row));
  list->SyncCheckAllBox();
  EXPECT_TRUE(IsChecked(kCheckAll));
  Click(Find(kLabel1 + 1));
  EXPECT_EQ(list->CountRows(TRUE), 0);
  EXPECT_FALSE(IsChecked(kCheckAll));

  Click(Find(kCheckAll));
  // Unchecking one row clears the box at the next sync, but the click on check-all still holds for
  // page three, whose single row arrives checked.
  Click(Find(kRowBox, 0));
  list->SyncCheckAllBox();
  EXPECT_FALSE(IsChecked(kCheckAll));
  Click(Find(kLabel1 + 2));
  EXPECT_EQ(list->CountRows(TRUE), 1);
}

TEST_F(ListFooter, TheModeDecidesWhatIsPosted) {
  for (const int mode : {kNotifyImported, kNotifyLibrary, kNotifyAlternate}) {
    MakeFooter(3, FALSE, 10);
    footer->m_nNotifyMode = mode;
    Click(Find(kCheckAll));
    Click(Find(kLabel1 + 2));
    ASSERT_TRUE(WaitUntil([&] { return !postedPages.empty(); }));
    // The third label stands for page index 2. The alternate mode posts a message of its own and
    // is the one that leaves the check-all box checked.
    const std::pair<UINT, LPARAM> expected{mode == kNotifyAlternate ? 1033 : 1028, 2};
    EXPECT_EQ(std::exchange(postedPages, {}), std::vector{expected});
    EXPECT_TRUE(list->m_rowStore.empty());
    EXPECT_EQ(IsChecked(kCheckAll), mode == kNotifyAlternate);
  }
}

TEST_F(ListFooter, ThePageCallbackMayDestroyTheList) {
  MakeFooter(3, FALSE, 10);
  // Drops the fixture's own reference, so that it does not keep the footer alive once the callback
  // resets the list.
  footer.reset();
  react = [&] {
    list.reset();
    return S_OK;
  };
  Click(Find(kLabel1 + 1));
  EXPECT_EQ(GetChildCount(GetRoot()), 0);
}

}  // namespace
