#include "whitelist/library/sublists/OpPagedListDlg.h"

namespace {

constexpr size_t kCellCount = 6;

}  // namespace

void COpPagedListDlg::ShowFirstPage() {
  m_pFooter->Reset();
  UpdateTotal();
  ShowPage(0);
}

void COpPagedListDlg::ShowPage(int page) {
  // First, so that no row of an earlier page arrives in the emptied list.
  StopDelivery();
  m_receiver.Discard();
  if (!m_pList) return;
  m_pList->m_bBusy = true;
  m_pList->DeleteAllRows(TRUE);
  if (RequestPage(page) < 0) m_pList->m_bBusy = false;
}

void COpPagedListDlg::OnPage(const PageReceiver::Page& page) {
  for (const auto& [cells, mark] : page) {
    m_pList->AddRow(cells, FALSE, m_marks.IsChecked(mark));
  }
  m_pList->m_bBusy = false;
  m_pList->UpdateCheckAllBox();
  UpdateTotal();
  m_pList->Refresh();
}

void COpPagedListDlg::SetAllChecked(bool checked) {
  ResetMarks();
  m_marks.SetAll(checked);
}

void COpPagedListDlg::OnCheckChanged(const ListRow* row, bool checked) {
  if (row) {
    if (row->size() >= kCellCount) SetMark(*row, m_marks.MarkFor(checked));
    return;
  }
  SetAllChecked(checked);
  // The rows that are still on their way carry the marks from before.
  if (m_pList->IsBusy()) ShowPageAgain();
}
