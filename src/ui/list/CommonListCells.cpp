// The cells of a row. They are all built at the list's left edge; the body moves each under its
// header cell.
#include <algorithm>

#include "ui/engine/AppendElement.h"
#include "ui/engine/Elements.h"
#include "ui/list/CommonListRow.h"

namespace {

constexpr int kIconStep = 23;
constexpr int kCheckBoxIndent = 5;
constexpr int kLinkHeight = 20;
constexpr wchar_t kAllowUseKeyword[] = L"OP_DEV_IN_USE";

}  // namespace

// clang-format off
const CCommonList::Operation CCommonList::Operation::kDelete{
    nullptr, 30013, L"IDI_PIC_DELETE", kOperateDelete, false, nullptr};
const CCommonList::Operation CCommonList::Operation::kAllowUse{
    kAllowUseKeyword, 30033, L"IDI_PIC_DEV_READ_WRITE", kOperateAllowUse, true, L"允许使用"};
const CCommonList::Operation CCommonList::Operation::kLink{
    L"OP_LINK", 30028, nullptr, kOperateLink, false, nullptr};
const std::array<CCommonList::Operation, 5> CCommonList::Operation::kIcons{{
    {L"OP_DETAILS", 30015, L"IDI_PIC_DETAILS", kOperateDetails, false, L"详情"},
    {L"OP_VIEW_FILE", 30016, L"IDI_PIC_EXPORT", kOperateViewFile, false, L"查看文件"},
    {L"OP_ADDTO_WHITE_LIST", 30017, L"IDI_PIC_ADDTO_WHITE_LIST", kOperateAddToWhiteList, true,
     L"一键追加白名单"},
    {L"OP_DEV_READ", 30031, L"IDI_PIC_DEV_READ", kOperateAllowRead, true, L"允许只读"},
    {L"OP_DEV_READ_WRITE", 30032, L"IDI_PIC_DEV_READ_WRITE", kOperateAllowReadWrite, true,
     L"允许读写"},
}};
// clang-format on

const CCommonList::Operation* CCommonList::Operation::Find(int id) {
  for (const Operation* operation : {&kDelete, &kAllowUse, &kLink}) {
    if (operation->id == id) return operation;
  }
  const auto found = std::ranges::find(kIcons, id, &Operation::id);
  return found == kIcons.end() ? nullptr : &*found;
}

const std::map<CString, DeviceTypeInfo>& CCommonList::GetDeviceTypeNames() const {
  static const std::map<CString, DeviceTypeInfo> types{
      {L"无线网卡", {1, kAllowUseKeyword}},   {L"存储卡", {2, kAllowUseKeyword}},
      {L"串口", {3, kAllowUseKeyword}},       {L"并口", {4, kAllowUseKeyword}},
      {L"打印机", {5, kAllowUseKeyword}},     {L"红外", {6, kAllowUseKeyword}},
      {L"摄像头", {7, kAllowUseKeyword}},     {L"蓝牙", {8, kAllowUseKeyword}},
      {L"手机与平板", {9, kAllowUseKeyword}},
  };
  return types;
}

void CCommonList::BuildCells(Row& row, BOOL checked) {
  const size_t columnCount = std::max(m_nColumnCount, 1);
  const size_t plainCount = columnCount - std::min(m_columns.size(), columnCount);
  bool marked = false;
  for (size_t index = 0; index < std::min(plainCount, row.cells.size()); ++index) {
    const CString& text = row.cells[index];
    if (index == 0 && (m_nStyle & kListCheckBoxes)) {
      marked = m_bMarkRowsByPrefix == 1 && text.View().starts_with(L'S');
      BuildRowCheckBox(row, marked ? text.Mid(1) : text, checked, marked);
    } else {
      BuildTextCell(row, text, marked);
    }
  }
  for (size_t index = 0; index < m_columns.size(); ++index) {
    BuildColumnCell(row, m_columns[index], static_cast<int>(plainCount + index));
  }
}

RECT CCommonList::CellRect(int width) const {
  return {m_rcList.left, 0, m_rcList.left + width, kRowHeight};
}

// `x` counts from the start of the cell's content.
RECT CCommonList::IconRect(int x) const {
  const int left = m_rcList.left + m_nContentInset + x;
  const int top = (kRowHeight - kIconSize) / 2;
  return {left, top, left + kIconSize, top + kIconSize};
}

CComPtr<IplexaPanel> CCommonList::AppendCell(Row& row, int width) {
  return AppendElement<IplexaPanel>(row.element, kDefaultStyle, CellRect(width));
}

CComPtr<IplexaButton> CCommonList::AppendCheckBox(IplexaContainer* parent, const RECT& rect, int id,
                                                  CAtlAdviser& adviser) {
  const auto box = AppendElement<IplexaButton>(parent, L"button_realpro_checkradio", rect);
  if (!box) return nullptr;
  box->SetImage(m_images[L"IDI_CHECKBOX"]);
  box->ModifyStyleEx(kButtonImageBeforeText, 0);
  box->SetKind(kCheckBox);
  box->SetId(id);
  adviser.Advise(box, this);
  return box;
}

void CCommonList::BuildTextCell(Row& row, const CString& text, bool marked) {
  const auto cell = AppendElement<Iplexa>(row.element, kDefaultStyle, CellRect(m_nCellWidth));
  if (!cell) return;
  cell->SetText(CComBSTR(text));
  cell->SetTextInset(m_nContentInset, 0);
  cell->ModifyStyleEx(kTextSingleLineEllipsis, 0);
  if (marked && m_spMarkedTheme) cell->SetTheme(m_spMarkedTheme);
}

void CCommonList::BuildRowCheckBox(Row& row, const CString& caption, BOOL checked, bool marked) {
  RECT rect = CellRect(m_nCellWidth);
  rect.left += m_nContentInset;
  row.checkBox = AppendCheckBox(AppendCell(row, m_nCellWidth), rect, kIdRowCheckBox, row.adviser);
  if (!row.checkBox) return;
  row.checkBox->SetText(CComBSTR(caption));
  row.checkBox->SetFlags(kAnchorLeft | kAnchorRight);
  row.checkBox->SetCheck(checked ? kChecked : kUnchecked);
  if (checked) ++m_nCheckedCount;
  if (marked && m_spMarkedTheme) row.checkBox->SetTheme(m_spMarkedTheme);
}

void CCommonList::BuildColumnCell(Row& row, const ListColumn& column, int index) {
  if (column.kind == kColumnOperations && column.operations.IsEmpty()) return;
  // A cell's place among its siblings decides its column, so those that a row lacks get a filler.
  for (int count = GetChildCount(row.element); count < index; ++count)
    AppendCell(row, m_nCellWidth);
  const auto cell = AppendCell(row, column.width);
  if (!cell) return;
  switch (column.kind) {
    case kColumnOperations:
      return BuildOperationCell(row, cell, column, GetOperationText(row.cells, index));
    case kColumnDelete:
      return AppendIcon(row, cell, column, Operation::kDelete, 0);
    case kColumnCombo:
      return BuildComboCell(row, cell, column, index);
    case kColumnCheckBox:
      return BuildCheckBoxCell(row, cell, column, row.TextAt(index));
  }
}

void CCommonList::BuildCheckBoxCell(Row& row, IplexaContainer* cell, const ListColumn& column,
                                    const CString& text) {
  const RECT rect = IconRect(kCheckBoxIndent);
  const auto inner = AppendElement<IplexaPanel>(cell, kDefaultStyle, rect);
  const auto box = AppendCheckBox(inner, rect, kIdCheckBoxCell, row.adviser);
  if (!box) return;
  box->SetCheck(text == L"true" ? kChecked : kUnchecked);
  box->SetItemData(reinterpret_cast<UINT_PTR>(column.callback));
}

void CCommonList::BuildComboCell(Row& row, IplexaContainer* cell, const ListColumn& column,
                                 int index) {
  auto combo = std::make_unique<CSimpleCombox>();
  const RECT rect = CellRect(column.width);
  if (!combo->Create(cell, &rect, column.items)) return;
  combo->SetSelectCallback(this, reinterpret_cast<UINT_PTR>(QueryAs<IUnknown>(row.element).Get()));
  if (index < std::ssize(row.cells)) combo->SelectText(row.cells[index]);
  row.combos.push_back({std::move(combo), static_cast<size_t>(index), column.callback});
}

// The row's own text for the column, else the keyword of a device type that the row names.
CString CCommonList::GetOperationText(const ListRow& cells, int index) const {
  if (index < std::ssize(cells)) return cells[index];
  const auto& types = GetDeviceTypeNames();
  for (const CString& text : cells) {
    if (const auto type = types.find(text); type != types.end()) return type->second.operation;
  }
  return {};
}

void CCommonList::BuildOperationCell(Row& row, IplexaContainer* cell, const ListColumn& column,
                                     const CString& text) {
  if (text.CompareNoCase(Operation::kAllowUse.keyword) == 0) {
    return AppendIcon(row, cell, column, Operation::kAllowUse, 0);
  }
  int x = 0;
  for (const Operation& operation : Operation::kIcons) {
    if (column.operations.Find(operation.keyword) < 0) continue;
    AppendIcon(row, cell, column, operation, x);
    x += kIconStep;
  }
  if (column.operations.Find(Operation::kLink.keyword) >= 0) BuildLink(row, cell, column, text, x);
}

void CCommonList::AppendIcon(Row& row, IplexaContainer* cell, const ListColumn& column,
                             const Operation& operation, int x) {
  const auto icon = AppendElement<IplexaButton>(cell, kDefaultStyle, IconRect(x));
  if (!icon) return;
  icon->SetImage(m_images[operation.image]);
  icon->SetId(operation.id);
  icon->SetItemData(reinterpret_cast<UINT_PTR>(column.callback));
  if (operation.changesData && !m_bOperationsEnabled) icon->ModifyStyle(kStyleDisabled, 0);
  row.adviser.Advise(icon, this);
}

void CCommonList::BuildLink(Row& row, IplexaContainer* cell, const ListColumn& column,
                            const CString& text, int x) {
  const int top = (kRowHeight - kLinkHeight) / 2;
  const RECT rect{IconRect(x).left, top, CellRect(column.width).right - m_nContentInset,
                  top + kLinkHeight};
  const auto link = AppendElement<Iplexa>(cell, L"static_realpro_9_black_blue", rect);
  if (!link) return;
  link->SetText(CComBSTR(text));
  link->ModifyStyleEx(kTextCenterVertically | kTextSingleLineEllipsis, 0);
  link->SetId(Operation::kLink.id);
  link->SetNotify(-1);
  link->SetCursor(LoadCursorW(nullptr, IDC_HAND));
  link->SetItemData(reinterpret_cast<UINT_PTR>(column.callback));
  row.adviser.Advise(link, this);
}

void CCommonList::ApplyOperationsEnabled() {
  for (const auto& [element, row] : m_rows) {
    const auto apply = [&](const Operation& operation) {
      if (!operation.changesData) return;
      SetElementEnabled(GetElementById(row->element, operation.id), m_bOperationsEnabled);
    };
    std::ranges::for_each(Operation::kIcons, apply);
    apply(Operation::kAllowUse);
  }
}
