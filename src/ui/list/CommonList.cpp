// The rows of a list and its row store.
#include "ui/list/CommonList.h"

#include <algorithm>

#include "ui/engine/AppendElement.h"
#include "ui/engine/Elements.h"
#include "ui/list/CommonListRow.h"

CCommonList::CCommonList() : m_spMarkedTheme(CreatePlexaTheme(L"static_green")) {}

CCommonList::~CCommonList() {
  DestroyElements();
}

void CCommonList::AddRow(const ListRow& cells, BOOL resort, BOOL checked) {
  const int pageSize = m_pFooter ? m_pFooter->GetPageSize() : 0;
  const bool hasRoom = pageSize <= 0 || CountRows(FALSE) < pageSize;
  if (hasRoom) ShowRow(cells, checked, m_bFilling ? kNotStored : m_rowStore.size());
  if (!m_bFilling) m_rowStore.push_back(cells);
  if (hasRoom && resort) Refresh();
}

void CCommonList::AddRows(const std::vector<ListRow>& rows) {
  for (const ListRow& row : rows)
    AddRow(row, FALSE, FALSE);
  if (m_pFooter) m_pFooter->UpdateButtons();
  Refresh();
}

void CCommonList::ShowStoredRows(RowRange range) {
  DeleteAllRows(FALSE);
  const int end = std::min(range.end, static_cast<int>(m_rowStore.size()));
  for (int index = std::max(range.first, 0); index < end; ++index) {
    ShowRow(m_rowStore[index], FALSE, index);
  }
  Refresh();
}

void CCommonList::ShowRow(const ListRow& cells, BOOL checked, size_t storeIndex) {
  const RECT rect{m_rcList.left, 0, m_rcList.right, kRowHeight};
  const auto element = AppendElement<IplexaPanel>(m_spBody, kDefaultStyle, rect);
  if (!element) return;
  const auto row = std::make_shared<Row>();
  row->cells = cells;
  row->storeIndex = storeIndex;
  row->element = element;
  m_rows.emplace(QueryAs<IUnknown>(element), row);

  element->SetFlags(kAnchorLeft | kAnchorRight);
  element->SetItemData(reinterpret_cast<UINT_PTR>(&row->cells));
  if (m_bAdviseRows || m_nTipColumn >= 0) row->adviser.Advise(element, this);
  BuildCells(*row, checked);
}

void CCommonList::DeleteAllRows(BOOL all) {
  if (m_spBody) {
    m_spBody->RemoveAllChildren();
    m_spBody->Invalidate(TRUE);
  }
  UnadviseRows();
  m_rows.clear();
  m_nCheckedCount = 0;
  if (all) {
    m_rowStore = std::vector<ListRow>();
    // New rows: a click on the box was for those that have gone, and the pages to come are new.
    m_nCheckAllState = kUnchecked;
    SetCheckAllBox(false);
  }
}

// A row that a handler still shares may outlive the list, which is its elements' sink.
void CCommonList::UnadviseRows() {
  for (const auto& [element, row] : m_rows)
    row->adviser.UnadviseAll();
}

void CCommonList::RemoveRowsByCheck(int mode) {
  auto rows = GetRows();
  std::erase_if(rows, [mode](const auto& row) {
    if (!row->checkBox) return true;
    return mode != kRemoveAllRows &&
           mode != (row->IsChecked() ? kRemoveCheckedRows : kRemoveUncheckedRows);
  });
  RemoveRows(rows);
}

void CCommonList::RemoveRows(const std::vector<std::shared_ptr<Row>>& rows) {
  if (rows.empty()) return;
  std::vector<bool> removed(m_rowStore.size());
  for (const auto& row : rows) {
    const size_t index = FindInStore(row->cells, row->storeIndex, removed);
    if (index != kNotStored) removed[index] = true;
    row->adviser.UnadviseAll();
    m_rows.erase(QueryAs<IUnknown>(row->element));
  }
  RemoveFromBody(rows);

  // One pass closes all the gaps in the store.
  std::vector<size_t> newIndex(removed.size(), kNotStored);
  size_t kept = 0;
  for (size_t index = 0; index < removed.size(); ++index) {
    if (removed[index]) continue;
    m_rowStore[kept].swap(m_rowStore[index]);
    newIndex[index] = kept++;
  }
  m_rowStore.resize(kept);
  for (const auto& [element, row] : m_rows) {
    if (row->storeIndex < newIndex.size()) row->storeIndex = newIndex[row->storeIndex];
  }
}

// `rows` have left m_rows already.
void CCommonList::RemoveFromBody(const std::vector<std::shared_ptr<Row>>& rows) {
  // Each single removal costs a walk over all rows, but keeps the scroll position.
  constexpr size_t kMostSingleRemovals = 100;
  if (rows.size() <= kMostSingleRemovals) {
    for (const auto& row : rows)
      m_spBody->RemoveChild(row->element);
  } else {
    const auto kept = GetRows();
    m_spBody->RemoveAllChildren();
    for (const auto& row : kept)
      m_spBody->AppendChild(row->element);
  }
  m_spBody->Relayout();
}

size_t CCommonList::FindInStore(const ListRow& cells, size_t guess,
                                const std::vector<bool>& taken) const {
  const auto holds = [&](size_t index) {
    return (index >= taken.size() || !taken[index]) && m_rowStore[index] == cells;
  };
  if (guess < m_rowStore.size() && holds(guess)) return guess;
  for (size_t index = 0; index < m_rowStore.size(); ++index) {
    if (holds(index)) return index;
  }
  return kNotStored;
}

std::vector<std::shared_ptr<CCommonList::Row>> CCommonList::GetRows() const {
  std::vector<std::shared_ptr<Row>> rows;
  for (int index = 0; index < GetChildCount(m_spBody); ++index) {
    if (auto row = FindRow(GetChildElement(m_spBody, index))) rows.push_back(std::move(row));
  }
  return rows;
}

// The row that the element is, or is part of.
std::shared_ptr<CCommonList::Row> CCommonList::FindRow(IplexaElement* element) const {
  if (!element) return nullptr;
  const auto found = m_rows.find(QueryAs<IUnknown>(element));
  if (found != m_rows.end()) return found->second;
  return FindRow(GetParentElement(element));
}

int CCommonList::CountRows(BOOL checkedOnly) const {
  if (!checkedOnly) return static_cast<int>(m_rows.size());
  return static_cast<int>(
      std::ranges::count_if(m_rows, [](const auto& entry) { return entry.second->IsChecked(); }));
}

void CCommonList::GetAllRows(std::vector<ListRow>& out) const {
  out.clear();
  for (const auto& row : GetRows())
    out.push_back(row->cells);
}

BOOL CCommonList::GetCheckedRows(std::vector<ListRow>& out) const {
  if (!(m_nStyle & kListCheckBoxes)) return FALSE;
  out.clear();
  for (const auto& row : GetRows()) {
    if (row->IsChecked()) out.push_back(row->cells);
  }
  return TRUE;
}

void CCommonList::SetCellText(int row, int column, const CString& text) {
  if (const auto found = FindRow(GetChildElement(m_spBody, row))) {
    SetElementText(GetChildElement(found->element, column), text);
  }
}

void CCommonList::SetAllRowsChecked(int state) {
  for (const auto& [element, row] : m_rows) {
    if (row->checkBox) row->checkBox->SetCheck(state);
  }
}

void CCommonList::UpdateCheckAllBox() {
  if (m_pFooter) SetCheckAllBox(m_nCheckedCount > 0 && m_nCheckedCount == m_pFooter->GetPageSize());
}

void CCommonList::SyncCheckAllBox() {
  SetCheckAllBox(!m_rows.empty() && CountRows(TRUE) == CountRows(FALSE));
}

// Only what the box shows: the state that later pages take is the user's last click on it.
void CCommonList::SetCheckAllBox(bool checked) {
  if (m_spCheckAll) m_spCheckAll->SetCheck(checked ? kChecked : kUnchecked);
}

void CCommonList::Refresh() {
  if (!m_spBody) return;
  if (!ApplySavedSort()) m_spBody->Relayout();
  m_spBody->UpdateView();
}

BOOL CCommonList::SortByColumn(int column, BOOL ascending) {
  if (!(m_nStyle & kListSortButtons) || column < 0 || column >= m_nColumnCount) return FALSE;
  m_nSortColumn = column;
  m_bSortAscending = ascending;
  const int arrow = ascending ? kUnchecked : kChecked;
  for (const auto& [button, itsColumn] : m_sortButtons) {
    button->SetCheck(itsColumn == column ? arrow : kIndeterminate);
  }
  return ApplySavedSort();
}

BOOL CCommonList::ApplySavedSort() {
  if (m_nSortColumn < 0 || !m_spBody) return FALSE;
  m_sorter.SetSort(m_nSortColumn, m_bSortAscending);
  m_spBody->Sort(0, 0);
  m_spBody->Relayout();
  return TRUE;
}

void CCommonList::CreateFooter(IplexaContainer* parent, int pageSize, BOOL localPaging,
                               HWND notifyWindow) {
  if (m_pFooter) m_pFooter->Destroy();
  m_pFooter =
      std::make_shared<CListFooter>(this, parent, pageSize, m_rcList, localPaging, notifyWindow);
}

void CCommonList::ShowFooter(BOOL show) {
  if (m_pFooter) m_pFooter->Show(show);
}
