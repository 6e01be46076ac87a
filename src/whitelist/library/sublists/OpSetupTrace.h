#pragma once

#include <cstdint>
#include <vector>

#include "whitelist/library/InputDialogs.h"
#include "whitelist/library/sublists/OpDirectoryFileDlg.h"

// The installation trace: setup programs, known by their MD5. The whole list is fetched at once and
// paged by the footer, and its check boxes are the list's own affair.
class COpSetupTrace final : public COpDirectoryFileDlg {
 public:
  COpSetupTrace(CWhiteListLibManageDlg& owner, ILocalDataMgr3& traceMgr);

  // 32 hexadecimal digits.
  void AddHash(const CString& hash);

  // In local time; 0 means now.
  static CString FormatTraceTime(int64_t seconds);

 private:
  void OnListReady() override;
  ListRow MakeRow(int, ICSFileItem& item) const override;
  void OnPage(const PageReceiver::Page& trace) override;
  void OnCheckChanged(const ListRow*, bool) override { m_pList->SyncCheckAllBox(); }
  void OnAddFileClick() override;
  void OnAddFolderClick() override { m_addHashDlg.OpenOver(m_hWnd); }
  void OnDeleteClick() override;

  void AddSetupFile(const CString& path);
  // Gives the row the next number.
  void AddTraceRow(ListRow row);
  // Takes the footer, and the rows with it, to the first page.
  void SetTraceTotal();
  // Returns the rows whose entries are gone.
  std::vector<ListRow> DeleteEntries(std::vector<ListRow> rows);

  ILocalDataMgr3& m_traceMgr;
  CAddMD5Dlg m_addHashDlg{*this};
};
