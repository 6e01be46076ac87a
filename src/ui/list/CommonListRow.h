// What the files of CCommonList share among themselves.
#pragma once

#include <array>

#include "ui/engine/Elements.h"
#include "ui/list/CommonList.h"

constexpr int kIdRowCheckBox = 30012;
constexpr int kIdCheckAll = 30014;
constexpr int kIdSortButton = 30018;
constexpr int kIdCheckBoxCell = 30034;

constexpr wchar_t kDefaultStyle[] = L"realpro_default";
constexpr int kRowHeight = 25;
constexpr int kIconSize = 16;
constexpr size_t kNotStored = SIZE_MAX;

// Something in a cell whose click goes to IOperatorCallback::OnOperate.
struct CCommonList::Operation {
  const wchar_t* keyword;
  int id;
  const wchar_t* image;
  ListOperation code;
  bool changesData;  // Disabled while the list's operations are.
  const wchar_t* tip;

  static const Operation kDelete;
  static const Operation kAllowUse;
  static const Operation kLink;
  static const std::array<Operation, 5> kIcons;  // In the order in which a cell places them.

  // Null for the id of anything else.
  static const Operation* Find(int id);
};

// A row that is shown, with everything that has to go when it goes.
struct CCommonList::Row {
  struct ComboCellRec {
    std::unique_ptr<CSimpleCombox> combo;
    size_t index;
    IOperatorCallback* callback;
  };

  // The empty text for a column that the row is too short for.
  CString TextAt(size_t index) const { return index < cells.size() ? cells[index] : CString(); }
  bool IsChecked() const { return IsElementChecked(checkBox); }

  ListRow cells;
  size_t storeIndex = kNotStored;  // A good guess: owners change the store as they like.
  CComPtr<IplexaPanel> element;
  CComPtr<IplexaButton> checkBox;
  std::vector<ComboCellRec> combos;
  CAtlAdviser adviser;
};
