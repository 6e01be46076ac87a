// The dialog of each of the library's four sub-lists: a checked list, a footer and a few buttons.
// The entries are the data manager's. UI thread, except for its callbacks.
#pragma once

#include <memory>

#include "sdk/LocalDataMgr.h"
#include "ui/MainWindow.h"
#include "ui/list/CommonList.h"
#include "whitelist/library/LibraryDialog.h"
#include "whitelist/library/PageReceiver.h"

class CWhiteListLibManageDlg;

constexpr UINT UM_OPDLG_DESTROY = 1034;
constexpr UINT UM_OPDLG_SHOW = 1037;

class COpDirectoryFileDlg : public CLibraryDialog {
 public:
  BEGIN_MSG_MAP(COpDirectoryFileDlg)
    MESSAGE_HANDLER(UM_LIST_PAGE_CHANGED, OnListMessage)
    MESSAGE_HANDLER(UM_LIST_CHECK_CHANGED, OnListMessage)
    MESSAGE_HANDLER(UM_OPDLG_SHOW, OnShowRequest)
    MESSAGE_HANDLER(UM_OPDLG_DESTROY, OnForcedClose)
    MESSAGE_HANDLER(UM_CLOSE_CHILD, OnForcedClose)
    CHAIN_MSG_MAP(CPlexaDialog)
  END_MSG_MAP()

 protected:
  enum ButtonId : int {
    kAddFileId = 10605,
    kAddFolderId = 10606,
    kDeleteId = 10607,
    kAddPathId = 10610,
  };

  // What a kind of sub-list looks like.
  struct Look {
    UINT titleId;
    ListHeader columns;  // After the one with the check box.
    int tipColumn;
    std::vector<ButtonId> hiddenButtons;
    bool localPaging = false;  // The list holds every entry, not only those of one page.
  };

  COpDirectoryFileDlg(CWhiteListLibManageDlg& owner, Look look);

  // On the data manager's thread.
  virtual ListRow MakeRow(int index, ICSFileItem& item) const = 0;

  // None of these is called without a list.
  virtual void OnListReady() = 0;
  virtual void OnAddFileClick() = 0;
  virtual void OnAddFolderClick() = 0;
  virtual void OnDeleteClick() {}
  virtual void OnAddPathClick() {}
  virtual void OnPageChanged(int /*page*/) {}
  // `row` is null for the check-all box.
  virtual void OnCheckChanged(const ListRow* row, bool checked) = 0;
  virtual void OnPage(const PageReceiver::Page& page) = 0;
  // The user wants to close. The lock and the exit do not ask.
  virtual bool CanClose() { return true; }

  // The window is going, however that came about; the list is gone already.
  virtual void StopWork() {}

  // The footer is shown when there is more than one page.
  void SetListTotal(int count);

  // Refuses when nothing is checked, else asks.
  bool ConfirmDeletion(int checkedCount);

  // Asked by every button, and again before the data manager is told: a box or a picker may have
  // been open while the role was taken away.
  bool MayChange() const;

  enum class Target { kMissing, kFile, kFolder };
  // Replaces the path of a shortcut by that of its target. Any other path counts as a file.
  static Target FollowShortcut(CString& path);

  // Both are null without a window, and when its content could not be built.
  std::shared_ptr<CCommonList> m_pList;
  std::shared_ptr<CListFooter> m_pFooter;

  PageReceiver m_receiver;

 private:
  bool BindElements() override;
  void OnOpened() override;
  UINT OnElementClick(int id, IDispatch*) override;
  void OnCloseRequest(LPARAM reason) override;
  void OnDestroyed() override;
  LRESULT OnListMessage(UINT message, WPARAM state, LPARAM argument, BOOL&);
  LRESULT OnShowRequest(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnForcedClose(UINT, WPARAM, LPARAM, BOOL&);

  CWhiteListLibManageDlg& m_owner;
  const Look m_look;
};
