// The scan exceptions and the trust list: two lists of files and folders that are kept alike.
#pragma once

#include "whitelist/library/InputDialogs.h"
#include "whitelist/library/sublists/OpPagedListDlg.h"

class COpPathListDlg : public COpPagedListDlg {
 public:
  // The operations and texts that tell the two apart.
  struct Kind;

  // Follows a shortcut, refuses a path that is listed, and records the addition.
  void AddPath(bool isFile, CString path);

 protected:
  COpPathListDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr, const Kind& kind);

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
  void OnDeleteClick() override;
  void StopWork() override;

  const Kind& m_kind;
};

class COpExcepDlg final : public COpPathListDlg {
 public:
  COpExcepDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr);
};

// Also takes a typed path, which need not exist yet.
class COpTrustDlg final : public COpPathListDlg {
 public:
  COpTrustDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr);

 private:
  void OnAddPathClick() override { m_addPathDlg.OpenOver(m_hWnd); }

  CAddPathDlg m_addPathDlg{*this};
};
