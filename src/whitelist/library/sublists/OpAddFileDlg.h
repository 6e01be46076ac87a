#pragma once

#include "whitelist/library/sublists/OpPagedListDlg.h"

// The append list: single files and scanned folders, whose checked entries the next apply adds to
// the library.
class COpAddFileDlg final : public COpPagedListDlg, ICSScanHandler {
 public:
  COpAddFileDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr);

  // The list outlives the window, so the manager keeps its check-all state between openings.
  CheckMarks GetMarks() const { return m_marks; }
  void SetMarks(CheckMarks marks) { m_marks = marks; }

  // The entries that the user sees checked.
  int GetAppendedCount() { return CountChecked(); }

 private:
  int CountEntries(int which) override;
  int RequestPage(int page) override;
  void StopDelivery() override;
  void ResetMarks() override;
  void SetMark(const ListRow& row, int mark) override;
  ListRow MakeRow(int index, ICSFileItem& item) const override;

  void OnListReady() override;
  void OnAddFileClick() override;
  void OnAddFolderClick() override;
  bool CanClose() override;
  void StopWork() override;

  void AddFile(const CString& path);
  void AddFolder(const CString& folder);
  // True, after telling the user, while the data manager has another task.
  bool IsDataMgrBusy();

  // On the data manager's thread.
  void OnScanStart() override;
  int OnScanProgress(int, int, int percent) override;
  void OnScanEnd(int error, int count) override;

  void ShowScanProgress(int percent);
  void OnScanEndMessage(int count);
  void StopScan();
  void ReturnToIdle();

  bool m_bScanning = false;  // From the start call, not from the first report.
  Lifetime m_scanLifetime;   // Ends with each scan, and its queued reports with it.
};
