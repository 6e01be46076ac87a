// The window in which the white-list library is looked at and changed. Apart from the process
// trust, nothing reaches the library before the user applies it: unchecked rows, an imported file
// and appended files wait in the data manager until then.
//
// UI thread, except for the data manager's callbacks. The data manager has to be stopped before
// this object is destroyed.
#pragma once

#include <atomic>
#include <memory>

#include "sdk/LocalDataMgr.h"
#include "ui/MainWindow.h"
#include "ui/controls/Ctrl.h"
#include "ui/list/CommonList.h"
#include "whitelist/library/InputDialogs.h"
#include "whitelist/library/LibraryTask.h"
#include "whitelist/library/sublists/OpAddFileDlg.h"
#include "whitelist/library/sublists/OpPathListDlg.h"
#include "whitelist/library/sublists/OpSetupTrace.h"

class CWhiteListLibManageDlg final : public CLibraryDialog, ICSScanHandler {
 public:
  // Both outlive the object.
  CWhiteListLibManageDlg(IMainWindow& mainWindow, ILocalDataMgr& dataMgr);

  // Over the main window, which takes no input meanwhile. A window that the idle lock has hidden
  // comes back as it was, but with the rights of whoever is signed in now.
  void Open();

  // Shows the first page of the library's files that have the text in one of the chosen fields.
  void Search(const CString& text, bool fileName, bool extension, bool fullPath);

  // Enables the buttons for whoever is signed in now. Nothing without a window.
  void ApplyUserRights();

  // For this window and the dialogs above it, which act on the same library.
  bool MayAct(Right right) const { return ::MayAct(m_mainWindow, right); }

  // For the dialogs above this one: their window when they open, and null when they close.
  void SetChildWindow(HWND window) { m_hChildWnd = window; }
  void OnAppendDialogDone(COpDirectoryFileDlg* dialog);

  BEGIN_MSG_MAP(CWhiteListLibManageDlg)
    MESSAGE_HANDLER(UM_CLOSE_CHILD, OnForcedClose)
    MESSAGE_HANDLER(UM_LIST_PAGE_CHANGED, OnPageChanged)
    MESSAGE_HANDLER(UM_LIST_CHECK_CHANGED, OnCheckChanged)
    MESSAGE_HANDLER(UM_LIST_BEFORE_ACTION, OnProcessTrustClick)
    CHAIN_MSG_MAP(CPlexaDialog)
  END_MSG_MAP()

 private:
  // The kind of list on the screen is kept as the footer's notify mode.
  static constexpr int LIST_KIND_IMPORTED = kNotifyImported;
  static constexpr int LIST_KIND_LIBRARY = kNotifyLibrary;

  // The window: WhiteListLibManageDlg.cpp
  bool BindElements() override;
  void OnOpened() override;
  UINT OnElementClick(int id, IDispatch*) override;
  void OnCloseRequest(LPARAM reason) override;
  LRESULT OnForcedClose(UINT, WPARAM, LPARAM, BOOL&);
  void OnDestroyed() override;
  // True, after telling the user, while the data manager is at work on the library.
  bool IsLibraryBusy();
  void OnShowLibrary();
  void HideForLock();

  // The list: WhiteListLibManageDlgList.cpp
  static constexpr int kPathCell = 3;
  bool IsShown(int listKind) const {
    return (m_pFooter ? m_pFooter->m_nNotifyMode : kNotifyNothing) == listKind;
  }
  CheckMarks& GetShownMarks();
  void SetSearchFields(bool fileName, bool extension, bool fullPath);
  void ResetListAndFooter(int listKind);
  int CountShownList();
  void UpdateTotal();
  void ShowFirstPage();
  void ShowPage(int page);
  void ShowPageAgain() { ShowPage(m_pFooter->m_nCurPage - 1); }
  static ListRow MakeRow(int index, ICSFileItem& item);
  void OnPage(const PageReceiver::Page& page);
  LRESULT OnPageChanged(UINT, WPARAM, LPARAM page, BOOL&);
  LRESULT OnCheckChanged(UINT, WPARAM state, LPARAM request, BOOL&);
  void StoreCheck(const ListRow* row, bool checked);
  LRESULT OnProcessTrustClick(UINT, WPARAM state, LPARAM request, BOOL&);

  // Import, export and apply: WhiteListLibManageDlgTasks.cpp
  void OnImport();
  void OnExport();
  void OnApply();
  bool HasAnythingToApply();
  // `start` asks the data manager, and its answer is returned.
  int StartTask(LibraryTask task, const std::function<int()>& start);
  int OnScanProgress(int, int, int percent) override;
  void OnScanEnd(int error, int count) override;
  void OnOperationEnd(LibraryTask task, const TaskOutcome& outcome);
  void ForgetChanges();

  IMainWindow& m_mainWindow;
  ILocalDataMgr& m_dataMgr;
  ILocalDataMgr4* const m_pDataMgr4;  // Null with an older library.

  COpAddFileDlg m_addFileDlg;
  COpExcepDlg m_excepDlg;
  COpTrustDlg m_trustDlg;
  std::unique_ptr<COpSetupTrace> m_pTraceDlg;  // Null with an older library.
  CSearchDlg m_searchDlg;
  HWND m_hChildWnd = nullptr;

  // All three are null without a window, and when its content could not be built. The list's busy
  // flag is set while a page is delivered and while a task runs.
  std::shared_ptr<ICtrl> m_pView;
  std::shared_ptr<CCommonList> m_pList;
  std::shared_ptr<CListFooter> m_pFooter;
  bool m_bPageStale = false;  // To be shown again as soon as the list is not busy.
  PageReceiver m_receiver{MakeRow, std::bind_front(&CWhiteListLibManageDlg::OnPage, this)};

  CString m_searchText;
  CheckMarks m_libraryMarks;
  CheckMarks m_importedMarks;
  CheckMarks m_appendedMarks;
  int m_appendedCount = 0;  // The checked files of the append list.

  std::atomic<LibraryTask> m_task = LibraryTask::kNone;
};
