/*
 * Gives the list tests their element ids, ready-made columns and mouse helpers. A test builds a
 * list from these columns, finds an element by id and row, clicks it through screen coordinates,
 * then reads the result back from elements or recorded callbacks. The columns name the fixture
 * itself as callback, so their reports come back to the test.
 */
#pragma once

#include "tests/support/Input.h"
#include "tests/support/ListWindow.h"
#include "tests/support/Toolkit.h"

constexpr int kRowBox = 30012, kDeleteIcon = 30013, kCheckAll = 30014, kDetailsIcon = 30015,
              kViewIcon = 30016, kAddIcon = 30017, kSortButton = 30018, kLink = 30028,
              kReadIcon = 30031, kWriteIcon = 30032, kUseIcon = 30033, kCellBox = 30034;
constexpr int kChecks = kListHeader | kListCheckBoxes;

class ListFixture : public testing::Test, protected ListWindow {
 protected:
  ListColumn Column(int kind) { return {kind, this, {L"进程信任", 80}}; }
  ListColumn Operations(const wchar_t* keywords) { return {keywords, this, {L"操作", 100}}; }
  ListColumn ComboColumn() {
    ListColumn column(kColumnCombo, this, {L"权限", 100});
    column.items = {L"禁止", L"只读", L"读写"};
    return column;
  }

  bool IsChecked(int id, std::optional<int> row = {}) const {
    return IsElementChecked(Find<IplexaButton>(id, row));
  }

  // A null element counts as disabled, because the style starts out with that bit set.
  static bool IsEnabled(IplexaElement* element) {
    DWORD style = kStyleDisabled;
    if (element) element->GetStyle(&style);
    return !(style & kStyleDisabled);
  }

  // Near the left edge, where a check box has its box and a link its text.
  static POINT PointOn(IplexaElement* element) {
    const RECT rect = GetElementRect(element);
    return {rect.left + 6, (rect.top + rect.bottom) / 2};
  }

  static void Hover(IplexaElement* element) {
    MovePointer(GetElementWindow(element), PointOn(element));
  }

  // With the mouse. The test keeps no reference, so the click may free the element.
  static void Click(CComPtr<IplexaElement> element) {
    ASSERT_TRUE(element);
    // Window and point are read while the element is still held; after the release it may not
    // exist.
    const HWND window = GetElementWindow(element);
    const POINT point = PointOn(element);
    element.Release();
    ClickAt(window, point);
  }

  static CComPtr<IplexaElement> GetItem(IplexaElement* combo, int index) {
    CComPtr<IplexaContainer> root;
    QueryAs<IplexaDropDown>(combo)->GetRootElement(root.Put());
    return GetChildElement(GetChildElement(root, 0), index);
  }

  static void Choose(CComPtr<IplexaElement> combo, int index) {
    Click(combo);
    // The first click got a copy, so the combo can still be asked for its item. Both references
    // are given up before the item is clicked.
    auto item = GetItem(combo, index);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(GetElementWindow(item)); }));
    combo.Release();
    Click(std::move(item));
  }
};
