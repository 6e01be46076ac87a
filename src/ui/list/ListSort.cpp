#include "ui/list/ListSort.h"

#include "ui/list/ListTypes.h"

namespace {

const ListRow* GetCells(IplexaElement* row) {
  UINT_PTR data = 0;
  if (row) row->GetItemData(&data);
  return reinterpret_cast<const ListRow*>(data);
}

std::wstring_view GetText(const ListRow& cells, int column) {
  return column >= 0 && column < std::ssize(cells) ? cells[column].View() : L"";
}

}  // namespace

int CListSort::Compare(UINT_PTR, UINT_PTR, IplexaElement* a, IplexaElement* b) {
  const ListRow* first = GetCells(m_bAscending ? a : b);
  const ListRow* second = GetCells(m_bAscending ? b : a);
  return first && second && GetText(*first, m_nColumn) < GetText(*second, m_nColumn) ? -1 : 0;
}

int CListSort::SetSort(int column, BOOL ascending) {
  m_bAscending = ascending;
  return m_nColumn = column;
}
