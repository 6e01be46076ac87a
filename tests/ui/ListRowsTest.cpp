/*
 * Checks how rows become elements and how the shown cells, the rows behind them and the store stay
 * in step when rows are added, marked, removed or refilled. Most tests call the list directly and
 * then read positions, ids, styles or the stored rows. The last ones look at lifetime and failure:
 * they count live engine objects, destroy window, list and footer in an unusual order, and swap
 * the global engine root for one that refuses a class or for null. A swapped root must be put back
 * before the engine is used again.
 */
#include "tests/support/InvalidateSpy.h"
#include "tests/ui/ListFixture.h"
#include "ui/engine/AppendElement.h"

namespace {

using ListRows = ListFixture;

// Emptied, the list is redrawn at once; a text or a picture set by its id too.
TEST_F(ListRows, EmptyingTheListAndSettingByIdRedrawAtOnce) {
  MakeList(kChecks);
  Fill(3);
  {
    const InvalidateSpy body(CreatePlexaElement<IplexaList>(CLSID_plexaList, nullptr));
    list->DeleteAllRows(FALSE);
    // The record is static and shared by the spies. Each block expects a single entry, so each spy
    // has to start with an empty record and end before the next one begins.
    EXPECT_EQ(InvalidateSpy::calls, std::vector<BOOL>{TRUE});
  }
  const RECT rect{0, 0, 50, 20};
  const auto text = AppendElement<Iplexa>(GetRoot(), nullptr, rect);
  const auto picture = AppendElement<IplexaImage>(GetRoot(), nullptr, rect);
  ASSERT_TRUE(text && picture);
  text->SetId(7001);
  picture->SetId(7002);
  {
    const InvalidateSpy texts(text);
    EXPECT_TRUE(SetElementTextById(GetRoot(), 7001, L"新"));
    EXPECT_EQ(InvalidateSpy::calls, std::vector<BOOL>{TRUE});
  }
  {
    const InvalidateSpy pictures(picture);
    EXPECT_TRUE(SetElementPictureById(GetRoot(), 7002, 0));
    EXPECT_EQ(InvalidateSpy::calls, std::vector<BOOL>{TRUE});
  }
}

TEST_F(ListRows, CellsStandUnderTheirHeaderCellsAlsoInShortRows) {
  MakeList(kChecks, {Column(kColumnCheckBox), Operations(L""), Operations(L"OP_DETAILS")});
  // A full row, a row with one text and an empty row: each must still get a cell for all six
  // columns, three fixed and three added.
  for (const ListRow& row : {MakeRow(0), ListRow{L"1"}, ListRow{}})
    list->AddRow(row, TRUE, FALSE);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 6; ++column) {
      EXPECT_EQ(GetElementRect(GetCell(row, column)).left,
                GetElementRect(GetHeaderCell(column)).left);
    }
    // Rows are 25 pixels high, so the third starts 50 below the first.
    EXPECT_EQ(GetElementRect(GetRow(row)).top - GetElementRect(GetRow(0)).top, row * 25);
    EXPECT_EQ(GetElementRect(Find(kDetailsIcon, row)).left,
              GetElementRect(GetHeaderCell(5)).left + 8);
    EXPECT_FALSE(IsChecked(kCellBox, row));
  }
  EXPECT_EQ(list->GetColumnTitle(0), L"序号");
  EXPECT_EQ(list->GetColumnTitle(5), L"操作");
  // Index 6 lies just past the last column and gives an empty title instead of failing.
  EXPECT_EQ(list->GetColumnTitle(6), L"");
}

TEST_F(ListRows, KeywordsAndDeviceTypesChooseTheIcons) {
  const struct {
    const wchar_t* keywords;
    ListRow row;
    std::vector<int> icons;
  } cases[] = {
      {L"OP_ADDTO_WHITE_LIST,OP_VIEW_FILE OP_DETAILS", {}, {kDetailsIcon, kViewIcon, kAddIcon}},
      {L"OP_DEV_READ_WRITE", {L"1", L"U盘"}, {kReadIcon, kWriteIcon}},
      {L"OP_DEV_READ", {L"1", L"蓝牙"}, {kUseIcon}},
      {L"OP_DEV_READ", {L"1", L"蓝牙 "}, {kReadIcon}},
      {L"OP_DEV_READ", {L"1", L"蓝牙", L"", L"its own text"}, {kReadIcon}},
      {L"OP_DEV_READ", {L"1", L"", L"", L"op_dev_in_use"}, {kUseIcon}},
      {L"op_details", {}, {}},
  };
  for (const auto& [keywords, row, icons] : cases) {
    MakeList(kListHeader, {Operations(keywords)});
    list->AddRow(row, TRUE, FALSE);
    std::vector<int> found;
    while (const auto icon = GetChildElement(GetCell(0, 3), std::ssize(found))) {
      // The first icon starts 8 pixels into the cell and each further one 23 later, so a third
      // stands at 54.
      EXPECT_EQ(GetElementRect(icon).left - GetElementRect(GetCell(0, 3)).left,
                8 + 23 * std::ssize(found));
      found.push_back(GetElementId(icon));
    }
    EXPECT_EQ(found, icons) << CString(keywords);
  }
}

TEST_F(ListRows, OnlyIconsThatChangeDataAreDisabled) {
  MakeList(kListHeader, {Operations(L"OP_DETAILS OP_VIEW_FILE OP_ADDTO_WHITE_LIST"),
                         Operations(L"OP_DEV_READ_WRITE")});
  list->SetOperationsEnabled(FALSE);
  list->AddRows({MakeRow(0), {L"1", L"串口"}});
  // A missing icon would pass as disabled too. The round that expects them enabled proves that the
  // two rows together supply read, write and use icons.
  const auto expectEnabled = [&](bool enabled) {
    for (const int id : {kAddIcon, kReadIcon, kWriteIcon, kUseIcon}) {
      EXPECT_EQ(IsEnabled(Find(id)), enabled) << id;
    }
    EXPECT_TRUE(IsEnabled(Find(kDetailsIcon)) && IsEnabled(Find(kViewIcon)));
  };
  // No apply is needed here, because these rows were added after the setting was made.
  expectEnabled(false);
  for (const bool enabled : {true, false}) {
    list->SetOperationsEnabled(enabled);
    list->ApplyOperationsEnabled();
    expectEnabled(enabled);
  }
}

TEST_F(ListRows, MarksAndCellTextsChangeWhatIsShownButNotTheRow) {
  MakeList(kChecks, {Column(kColumnCheckBox)});
  list->SetMarkRowsByPrefix(1);
  // The second row differs in letter case alone: its small s is no mark, so the text stays whole
  // and the theme is not green, and True does not check the box.
  const std::vector<ListRow> rows{{L"S1", L"a", L"", L"true"}, {L"s2", L"b", L"", L"True"}};
  list->AddRows(rows);
  list->SetCellText(1, 1, L"changed");
  // A row index of -1 is ignored.
  list->SetCellText(-1, 1, L"nowhere");

  EXPECT_EQ(GetShownNumbers(), L"1 s2");
  EXPECT_EQ(GetElementText(GetCell(1, 1)), L"changed");
  EXPECT_TRUE(IsChecked(kCellBox, 0));
  EXPECT_FALSE(IsChecked(kCellBox, 1));
  for (const int row : {0, 1}) {
    CComPtr<IplexaTheme> theme;
    CComBSTR name;
    GetCell(row, 1)->GetTheme(theme.Put(), 0);
    theme->GetName(name.Put());
    EXPECT_EQ(name.ToString() == L"static_green", row == 0);
  }
  std::vector<ListRow> held;
  list->GetAllRows(held);
  // The rows come back as they were added, with the S prefix and without the changed cell text.
  EXPECT_EQ(held, rows);
}

TEST_F(ListRows, RemovalByCheckTakesExactlyThoseRowsFromTheStore) {
  const ListRow twin{L"twin"};
  // The twins have equal texts, and the second is checked while the first is not, so rows must be
  // removed by position. Taking the first equal row instead would leave 1, twin, 4 in the store
  // rather than twin, 1, 4.
  const std::tuple<int, const wchar_t*, std::vector<ListRow>> cases[] = {
      {kRemoveCheckedRows, L"twin 1", {twin, {L"1"}, {L"4"}}},
      {kRemoveUncheckedRows, L"twin 3", {twin, {L"3"}, {L"4"}}},
      {kRemoveAllRows, L"", {{L"4"}}},
  };
  for (const auto& [mode, shown, stored] : cases) {
    MakeList(kChecks);
    list->CreateFooter(GetRoot(), 4, TRUE, nullptr);
    int index = 0;
    for (const ListRow& row : {twin, {L"1"}, twin, {L"3"}, {L"4"}}) {
      // Rows from index 2 on are checked. The fifth does not fit on the page of four, so it stays
      // in the store whatever the mode, and GetCheckedRows leaves it out.
      list->AddRow(row, FALSE, index++ >= 2);
    }
    std::vector<ListRow> checked;
    EXPECT_TRUE(list->GetCheckedRows(checked));
    EXPECT_EQ(checked, (std::vector<ListRow>{twin, {L"3"}}));

    list->RemoveRowsByCheck(mode);
    EXPECT_EQ(GetShownNumbers(), shown);
    EXPECT_EQ(list->m_rowStore, stored);
  }
}

TEST_F(ListRows, ARefillStartsTheCheckedCountAndTheCheckAllBoxAgain) {
  MakeList(kChecks);
  list->CreateFooter(GetRoot(), 3, FALSE, nullptr);
  // If the checked count ran on across refills, the rounds with 2 and 1 rows would add up to 3 and
  // check the box wrongly.
  for (const int rows : {3, 3, 2, 1, 3}) {
    list->DeleteAllRows(TRUE);
    EXPECT_FALSE(IsChecked(kCheckAll));
    for (int row = 0; row < rows; ++row)
      list->AddRow(MakeRow(row), FALSE, TRUE);
    list->UpdateCheckAllBox();
    // UpdateCheckAllBox asks for a full page of three checked rows, while SyncCheckAllBox is
    // content when all shown rows are checked. With two checked rows the first leaves the box
    // clear and the second checks it.
    EXPECT_EQ(IsChecked(kCheckAll), rows == 3);
    list->SyncCheckAllBox();
    EXPECT_TRUE(IsChecked(kCheckAll));
  }
}

TEST_F(ListRows, RowsTakeTheirElementsAlongHoweverTheyGo) {
  MakeList(kChecks, {ComboColumn(), Column(kColumnDelete), Column(kColumnCheckBox),
                     Operations(L"OP_DETAILS OP_LINK")});
  list->SetTipColumn(2);
  // Counted with the list and its columns in place but no rows, so that any surplus later belongs
  // to rows left behind.
  const int empty = CountLiveEngineObjects();
  Fill(10);
  EXPECT_GT(CountLiveEngineObjects(), empty + 100);
  // Filled rows start unchecked, so this removes all ten.
  list->RemoveRowsByCheck(kRemoveUncheckedRows);
  EXPECT_EQ(CountLiveEngineObjects(), empty);
  Fill(10);
  Fill(1);
  Click(Find(kDeleteIcon));
  Hover(GetRoot());  // The window holds what the pointer was last on.
  EXPECT_EQ(CountLiveEngineObjects(), empty);
}

TEST_F(ListRows, AListOutlivesItsWindowAndAFooterItsList) {
  MakeList(kChecks, {ComboColumn()});
  list->CreateFooter(GetRoot(), 2, TRUE, nullptr);
  const auto footer = list->GetFooter();
  DestroyWindow();
  // The window is gone, but the list still takes rows, here one more than fits on a page.
  Fill(3);
  footer->UpdateButtons();
  list.reset();
  EXPECT_EQ(GetChildCount(GetRoot()), 0);
  footer->UpdateButtons();
  // Without its list the footer cannot be created anew, while the update above simply does
  // nothing.
  EXPECT_FALSE(footer->Create());
}

// The engine, except that it makes no element of one class.
class RefusingRoot final : public IplexaRoot {
 public:
  explicit RefusingRoot(const CLSID& refused) : m_refused(refused) {}
  // Puts the real root back, so the refusal lasts exactly as long as this object's scope.
  ~RefusingRoot() { g_pPlexaRoot = m_real; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // Answers for the root interface itself; handing that request to the real root would let
    // element creation go round the refusal.
    if (iid != IID_IUnknown && iid != __uuidof(IplexaRoot)) return m_real->QueryInterface(iid, out);
    *out = this;
    return S_OK;
  }
  // The object lives on the stack and its scope ends it, so the reference count is a constant.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreatePlexaElement(REFCLSID classId, REFIID iid, BSTR style,
                                  void** element) override {
    if (classId != m_refused) return m_real->CreatePlexaElement(classId, iid, style, element);
    *element = nullptr;
    return E_OUTOFMEMORY;
  }
  STDMETHODIMP GetSkin(IplexaSkin** skin) override { return m_real->GetSkin(skin); }
  STDMETHODIMP GetEngine(IplexaEngine** engine) override { return m_real->GetEngine(engine); }

 private:
  CComPtr<IplexaRoot> m_real = std::exchange(g_pPlexaRoot, this);
  CLSID m_refused;
};

TEST_F(ListRows, CreateFailsWholeWhenAnyOfItsElementsIsRefused) {
  const struct {
    const CLSID& refused;
    int style;
    bool created;
  } cases[] = {
      {CLSID_plexaPanel, kListHeader, false},
      {CLSID_plexaList, 0, false},
      {CLSID_plexaSplitter, kListHeader, false},
      {CLSID_plexaSplitter, 0, true},
  };
  for (const auto& [refused, style, created] : cases) {
    CCommonList failed;
    CSimpleCombox combo;
    {
      const RefusingRoot root(refused);
      EXPECT_EQ(failed.Create(GetRoot(), &kListRect, style), created);
      EXPECT_EQ(combo.Create(GetRoot(), &kListRect, {L"a"}), refused != CLSID_plexaList);
    }
    // A failed Create must leave nothing in the root. With the splitter refused and no header both
    // controls exist, giving 2; with the list class refused neither does, giving 0.
    EXPECT_EQ(GetChildCount(GetRoot()), created + (refused != CLSID_plexaList));
    failed.AddRows({MakeRow(0)});
    EXPECT_EQ(failed.CountRows(FALSE), created);
  }
}

TEST_F(ListRows, WhatIsMissingIsSkipped) {
  CCommonList failed;
  EXPECT_FALSE(failed.Create(nullptr, &kListRect, kChecks | kListSortButtons));
  {
    // Restored by hand below. The check between must not be an ASSERT, which would leave the test
    // with the root still null.
    const auto root = std::exchange(g_pPlexaRoot, nullptr);
    EXPECT_FALSE(failed.Create(GetRoot(), &kListRect, kChecks | kListSortButtons));
    g_pPlexaRoot = root;
  }
  EXPECT_FALSE(failed.SetHeader({{L"a", 10}}, TRUE));
  EXPECT_FALSE(failed.SortByColumn(0, TRUE));
  failed.AddRows({MakeRow(0)});
  failed.ShowFooter(TRUE);
  failed.UpdateCheckAllBox();
  failed.SyncCheckAllBox();
  failed.RemoveRowsByCheck(kRemoveAllRows);
  EXPECT_EQ(failed.CountRows(FALSE), 0);

  MakeList(kListHeader);
  EXPECT_TRUE(list->SetHeaderEqualWidths({}));
  // A page size of 0 means no split into pages: both rows are shown.
  list->CreateFooter(GetRoot(), 0, TRUE, nullptr);
  list->AddRows({MakeRow(0), MakeRow(1)});
  EXPECT_EQ(GetShownNumbers(), L"0 1");
  // With no row checked the call returns false and leaves the caller's vector as it was.
  std::vector<ListRow> untouched(1);
  EXPECT_FALSE(list->GetCheckedRows(untouched));
  EXPECT_EQ(untouched.size(), 1u);

  MakeList(0);
  Fill(1);
  // With no style flags and no added columns a row is a single cell that spans the list's width
  // and starts at its top edge.
  EXPECT_EQ(GetChildCount(GetRow(0)), 1);
  EXPECT_NEAR(GetElementRect(GetCell(0, 0)).top, kListRect.top, 1);
  EXPECT_NEAR(GetElementRect(GetCell(0, 0)).right, kListRect.right, 1);
}

}  // namespace
