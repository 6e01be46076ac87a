// List bodies, headers, combo boxes and tool tips, at full size and scaled.
#include "tests/engine/EngineDialog.h"

namespace {

constexpr int kRowHeight = 25;
// Row n has the id 1000 + n and its icon 2000 + n, so a test can get from one to the other by
// arithmetic. The ranges stay apart up to a thousand rows.
constexpr int kFirstRowId = 1000;
constexpr int kFirstIconId = 2000;

ImageId SharedImage(EngineDialog& dialog, const wchar_t* key) {
  CComPtr<IplexaResource> resources;
  dialog.m_content.root->GetResource(resources.Put());
  ImageId image = 0;
  EXPECT_EQ(resources->GetImage(CComBSTR(key), &image), S_OK) << CString(key);
  return image;
}

// Built as the program builds one: every cell at the left edge, every row at the top.
CComPtr<IplexaList> AddList(EngineDialog& dialog, int rows) {
  IplexaContainer* root = dialog.m_content.root;
  const auto list =
      dialog.Add<IplexaList>(root, CLSID_plexaList, L"realpro_default", {10, 75, 390, 276}, 50);
  list->ModifyStyle(kStyleBorder, 0);
  const auto header =
      dialog.Add<IplexaSplitter>(root, CLSID_plexaSplitter, L"splitter_log", {11, 50, 389, 75});
  header->SetLineWidth(2);
  header->SetLineMetrics(15, 4);
  header->SetLineImage(SharedImage(dialog, L"IDI_PIC_LINE"));
  list->SetHeader(header);
  // Column widths of 200 and 100. A row's children are matched with them by order: its text stands
  // in the first column, the panel with the icon in the second.
  for (const int width : {200, 100}) {
    const auto cell = dialog.Add<Iplexa>(header, CLSID_plexaText, L"default", {0, 0, width, 1});
    SetElementText(cell, L" 标题");
  }
  header->LayoutColumns();

  for (int index = 0; index < rows; ++index) {
    // The rows and cells all start at this same place; only the Relayout at the end puts them
    // under each other and under their columns.
    const RECT origin{10, 0, 70, kRowHeight};
    const auto row = dialog.Add<IplexaPanel>(list, CLSID_plexaPanel, L"realpro_default", origin,
                                             kFirstRowId + index);
    row->SetItemData(index);
    const auto text = dialog.Add<Iplexa>(row, CLSID_plexaText, L"realpro_default", origin);
    text->SetTextInset(8, 0);
    SetElementText(text, FormatText(L"C:\\程序\\很长很长很长很长的目录\\文件%d.exe", index));
    const auto cell = dialog.Add<IplexaPanel>(row, CLSID_plexaPanel, L"realpro_default", origin);
    dialog
        .Add<IplexaButton>(cell, CLSID_plexaButton, L"realpro_default", {18, 4, 34, 20},
                           kFirstIconId + index)
        ->SetImage(SharedImage(dialog, L"IDI_PIC_DETAILS"));
  }
  // Needed after the rows are added, or they would all still lie on top of each other.
  list->Relayout();
  return list;
}

// Relies on GetElements naming a row before the icon in it; an icon's id would also pass the test
// and give a number above a thousand. Gives -1 if no row can be seen.
int TopRow(EngineDialog& dialog) {
  for (const ElementInfo& element : GetElements(dialog)) {
    if (element.id >= kFirstRowId && element.exposed) return element.id - kFirstRowId;
  }
  return -1;
}

// The parameter is the scale in percent.
class EngineList : public testing::TestWithParam<int> {
 protected:
  EngineList() {
    // The scale has to be in force before the dialog opens, as the window takes its size from it.
    m_setScale(GetParam(), GetParam(), TRUE);
    m_dialog.Open();
  }
  ~EngineList() override { m_setScale(0, 0, FALSE); }

  // Turns layout units into screen pixels, rounding down: at 80 percent, 383 becomes 306. Element
  // rects stay in layout units at any scale, so only points for the mouse and for pixels go
  // through here.
  static POINT At(LONG x, LONG y) { return {x * GetParam() / 100, y * GetParam() / 100}; }

  SetDpiStrategyFn* const m_setScale = GetEngineExport<SetDpiStrategyFn>("set_dpi_strategy");
  EngineDialog m_dialog{R"(<Edit id='1' rect='200,12,190,25'/>
                           <Panel id='20' fill='#FF0000' visible='false'/>)"};
};

TEST_P(EngineList, CellsStandUnderTheirColumnsAndTakeClicks) {
  RECT client{};
  GetClientRect(m_dialog, &client);
  EXPECT_EQ(client.right, At(400, 300).x);
  EXPECT_EQ(client.bottom, At(400, 300).y);

  AddList(m_dialog, 100);
  const RECT icon = GetElementRect(m_dialog.Find(kFirstIconId + 2));
  // The header starts at 11 and its first column is 200 wide. The icon was given 18 in a cell
  // placed at 10, which leaves 8 within the cell.
  EXPECT_EQ(icon.left, 11 + 200 + 8);
  EXPECT_EQ(icon.top, 75 + 2 * kRowHeight + 4);
  ClickAt(m_dialog, At(icon.left + 14, icon.top + 14));
  EXPECT_EQ(m_dialog.TakeEvents(), "click 2002");
  EXPECT_TRUE(m_dialog.Shows(At(340, icon.top), RGB(0xEA, 0xF2, 0xFD))) << "the row is hot";
  SaveScreenshot(m_dialog, FormatText(L"engine-list-%d", GetParam()));

  // The ninth row lies under the list's edge.
  ClickAt(m_dialog, At(icon.left + 8, 75 + 8 * kRowHeight + 12));
  EXPECT_EQ(m_dialog.TakeEvents(), "");
}

// A text that does not fit its column ends in an ellipsis short of the next column's content.
TEST_P(EngineList, ALongTextLeavesTheNextColumnAGap) {
  AddList(m_dialog, 1);
  // Narrow letters: the text's end is never more than one of them short of where it may end.
  SetElementText(GetChildElement(m_dialog.Find(kFirstRowId), 0), CString(std::wstring(200, L'i')));
  // Off the list, so that no row is drawn hot and the background is one even colour.
  MovePointer(m_dialog, At(395, 295));
  SaveScreenshot(m_dialog, FormatText(L"engine-list-text-%d", GetParam()));
  const LONG edge = 11 + 200;
  // Sampled in the second column before its icon, which starts 8 units in.
  const COLORREF background = GetScreenPixel(m_dialog, At(edge + 4, 75 + 4));
  int touched = 0;
  // The last two units before the column edge, which is two pixels at full size and one at 80
  // percent: 167 up to but not including 168.
  for (LONG x = At(edge - 2, 0).x; x < At(edge, 0).x; ++x) {
    for (LONG y = At(0, 75 + 4).y; y < At(0, 75 + 21).y; ++y)
      touched += GetScreenPixel(m_dialog, {x, y}) != background;
  }
  EXPECT_EQ(touched, 0);
}

TEST_P(EngineList, ScrollsByWheelBarAndKeys) {
  const auto list = AddList(m_dialog, 100);
  // Two notches move the list by six rows. The click below the thumb then pages by seven, one less
  // than the eight rows that fit.
  TurnWheel(m_dialog, At(100, 150), -2);
  EXPECT_EQ(TopRow(m_dialog), 6) << "also while an edit has the focus";
  ClickAt(m_dialog, At(383, 260));
  EXPECT_EQ(TopRow(m_dialog), 13);
  PressKey(VK_HOME);
  EXPECT_EQ(TopRow(m_dialog), 0);
  // Pulled past the end of the bar, the thumb stops at the last position, where the final eight of
  // 100 rows are shown.
  Drag(m_dialog, At(383, 85), At(383, 298));
  EXPECT_EQ(TopRow(m_dialog), 92);
  PressKey(VK_TAB);
  EXPECT_EQ(m_dialog.FocusedId(), kFirstIconId);
  EXPECT_EQ(TopRow(m_dialog), 0) << "the focus is scrolled into view";

  PressKey(VK_END);
  for (int index = 5; index < 100; ++index) {
    // The list stands at its end while rows go. The five that remain all fit, so the old scroll
    // position must be given up.
    list->RemoveChild(m_dialog.Find(kFirstRowId + index));
  }
  EXPECT_EQ(TopRow(m_dialog), 0) << "a list that has shrunk shows what is left";
}

TEST_P(EngineList, SortingKeepsEqualRowsInOrder) {
  struct OddFirst : CComObjectRoot, Iplexa_sort {
    BEGIN_COM_MAP(OddFirst)
      COM_INTERFACE_ENTRY(Iplexa_sort)
    END_COM_MAP()
    STDMETHODIMP_(int) Compare(UINT_PTR, UINT_PTR, IplexaElement* a, IplexaElement* b) override {
      // Answers -1 for an odd id before an even one and 0 for every other pair, including the
      // reverse one. The order therefore rests on the negative answers alone, and equal rows must
      // keep the order in which they were added.
      return GetElementId(a) % 2 > GetElementId(b) % 2 ? -1 : 0;
    }
  };
  // An object on the stack: Release does not delete it, whatever the list does with its reference.
  CComObjectGlobal<OddFirst> order;
  const auto list = AddList(m_dialog, 40);
  list->SetSortCallback(&order);
  list->Sort(0, 0);
  list->Relayout();
  for (int place = 0; place < 40; ++place) {
    // The odd rows come first: place 0 holds row 1 and place 19 row 39; then place 20 holds row 0
    // and place 39 row 38.
    const int index = place < 20 ? 2 * place + 1 : 2 * (place - 20);
    EXPECT_EQ(GetElementRect(m_dialog.Find(kFirstRowId + index)).top, 75 + place * kRowHeight);
  }
}

TEST_P(EngineList, AToolTipLastsAsLongAsThePointerIsOnItsElement) {
  AddList(m_dialog, 3);
  m_dialog.onEvent = [&](UINT message, int id, LPARAM lParam) {
    if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != kNotifyOverButton) return;
    // The tip is set on the row while the pointer is on the row's icon. The posted message makes
    // the hover come at once instead of after the system's delay.
    m_dialog.Find(id - kFirstIconId + kFirstRowId)->SetToolTip(CComBSTR(L"详情"));
    PostMessageW(m_dialog, WM_MOUSEHOVER, 0, 0);
  };
  HoverElement(m_dialog, kFirstIconId);
  EXPECT_TRUE(WaitUntil([] { return GetPopupText() == L"详情"; }));
  SaveScreenshot(m_dialog, FormatText(L"engine-tip-%d", GetParam()));
  // Still within the first row, 75 to 100, but off the icon. Even a fresh hover message must not
  // bring back a tip that was set for the icon.
  MovePointer(m_dialog, At(100, 87));
  SendMessageW(m_dialog, WM_MOUSEHOVER, 0, 0);
  EXPECT_FALSE(FindPopup());

  // A lasting one comes by itself, and goes when its element is covered.
  m_dialog.Find(kFirstRowId + 1)->SetToolTip(CComBSTR(L"第二行"));
  HoverElement(m_dialog, kFirstRowId + 1);
  EXPECT_TRUE(WaitUntil([] { return GetPopupText() == L"第二行"; }));
  // Appended again so that the panel comes after the list and lies in front of it.
  m_dialog.m_content.root->AppendChild(m_dialog.Find(20));
  SetElementVisible(m_dialog.Find(20), TRUE);
  EXPECT_TRUE(WaitUntil([] { return !FindPopup(); }));
}

TEST_P(EngineList, AComboBoxIsWorkedByMouseAndKeys) {
  const auto combo = m_dialog.Add<IplexaCombo>(m_dialog.m_content.root, CLSID_plexaCombo,
                                               L"setting_combobox", {10, 12, 160, 37}, 5);
  const auto dropDown = QueryAs<IplexaDropDown>(combo);
  CComPtr<IplexaContainer> frame;
  HWND popup = nullptr;
  dropDown->GetRootElement(frame.Put());
  dropDown->GetWindow(&popup);
  SetWindowPos(popup, HWND_TOPMOST, -1, -1, 151, 204, SWP_NOACTIVATE);
  const auto items =
      m_dialog.Add<IplexaList>(frame, CLSID_plexaList, L"combox_richlist", {1, 1, 149, 203});
  items->SetFlags(kFillParent);
  for (int id = 100; id < 120; ++id) {
    SetElementText(
        m_dialog.Add<Iplexa>(items, CLSID_plexaText, L"realpro_default", {1, 1, 149, 25}, id),
        FormatText(L"项%d", id));
  }
  SetElementText(combo, L"项100");
  // The handler itself puts the chosen text into the combo box and closes the list, so both must
  // be done here for the steps below to work.
  m_dialog.onSelected = [&](int id) {
    SetElementText(combo, FormatText(L"项%d", id));
    combo->ShowDropDown(FALSE);
  };

  ChooseInCombo(m_dialog, L"项100", L"项115");
  EXPECT_EQ(GetElementText(combo), L"项115");
  EXPECT_EQ(GetActiveWindow(), m_dialog.m_hWnd);
  // Down only opens the list with 115 still marked and Up moves to 114, which Return then chooses.
  // Had Down moved as well, the second click would be 115 again.
  PressKey(VK_DOWN);
  PressKey(VK_UP);
  SaveScreenshot(m_dialog, FormatText(L"engine-combo-%d", GetParam()));
  RECT size{};
  GetClientRect(popup, &size);
  // The popup was given 204 in layout units; when shown it has the scaled height, 163 at 80
  // percent.
  EXPECT_EQ(size.bottom, At(0, 204).y);
  PressKey(VK_RETURN);
  EXPECT_EQ(m_dialog.TakeEvents(), "click 115, click 114");

  // Hiding the combo box has to stay last, since the loop opens the list by clicking it.
  const std::function<void()> closers[] = {
      [] { PressKey(VK_ESCAPE); },
      [] { PressKey(VK_TAB); },
      [&] { ClickElement(m_dialog, 5); },
      [&] { ClickAt(m_dialog, At(300, 280)); },
      [&] { SetElementVisible(combo, FALSE); },
  };
  for (const auto& close : closers) {
    ClickElement(m_dialog, 5);
    EXPECT_TRUE(IsWindowVisible(popup));
    close();
    PumpPendingMessages();
    EXPECT_FALSE(IsWindowVisible(popup)) << &close - closers;
  }
  // Closing the list in any of these ways chooses nothing, and the clicks that do it cause no
  // event.
  EXPECT_EQ(m_dialog.TakeEvents(), "");
}

// Every test above runs at full size and at 80 percent, where rounding to pixels comes into play.
INSTANTIATE_TEST_SUITE_P(Scale, EngineList, testing::Values(100, 80));

}  // namespace
