#pragma once

#include "whitelist/library/CheckMarks.h"
#include "whitelist/library/sublists/OpDirectoryFileDlg.h"

// A sub-list that is fetched one page at a time, and whose check boxes the data manager remembers.
// A row has six cells, of which the last two are not shown.
class COpPagedListDlg : public COpDirectoryFileDlg {
 protected:
  static constexpr int kPathCell = 3;

  COpPagedListDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr, Look look)
      : COpDirectoryFileDlg(owner, std::move(look)), m_dataMgr(dataMgr) {}

  // The data manager's operations for this list.
  virtual int CountEntries(int which) = 0;
  virtual int RequestPage(int page) = 0;
  virtual void StopDelivery() = 0;
  virtual void ResetMarks() = 0;
  virtual void SetMark(const ListRow& row, int mark) = 0;

  void SetAllChecked(bool checked);
  int CountChecked() { return CountEntries(m_marks.MarkFor(true)); }

  // Shows the page that the footer names, or takes the footer to the first page as well.
  void ShowPageAgain() { ShowPage(m_pFooter->m_nCurPage - 1); }
  void ShowFirstPage();
  void UpdateTotal() { SetListTotal(CountEntries(kAllItems)); }
  bool IsPageFull() const { return m_pList->CountRows(FALSE) >= kPageSize; }

  bool CanClose() override { return !m_pList->IsBusy(); }

  ILocalDataMgr& m_dataMgr;
  CheckMarks m_marks;

 private:
  void ShowPage(int page);
  void OnPageChanged(int page) override { ShowPage(page); }
  void OnPage(const PageReceiver::Page& page) override;
  void OnCheckChanged(const ListRow* row, bool checked) override;
};
