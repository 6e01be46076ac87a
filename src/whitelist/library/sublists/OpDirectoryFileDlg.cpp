#include "whitelist/library/sublists/OpDirectoryFileDlg.h"

#include <shlwapi.h>

#include "host/system/Shell.h"
#include "res/resource.h"
#include "ui/LiveRequests.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

namespace {

constexpr int kTitleId = 10602;
constexpr int kContainerId = 10604;
constexpr int kSpareButtonId = 10608;
constexpr int kProgressPlaceId = 10609;

constexpr RECT kListRect = {10, 45, 740, 455};
constexpr int kCheckColumnWidth = 30;
constexpr int kMaxTargetLength = 1024;

}  // namespace

COpDirectoryFileDlg::COpDirectoryFileDlg(CWhiteListLibManageDlg& owner, Look look)
    : CLibraryDialog(IDD_OPERATION, L"OpDirectoryFileDlg.xml"),
      m_receiver(std::bind_front(&COpDirectoryFileDlg::MakeRow, this),
                 [this](const PageReceiver::Page& page) {
                   if (m_pList) OnPage(page);
                 }),
      m_owner(owner),
      m_look(std::move(look)) {}

bool COpDirectoryFileDlg::BindElements() {
  SetElementText(Find(kTitleId), LoadText(m_look.titleId));
  const auto container = Find<IplexaContainer>(kContainerId);
  if (!container) return false;

  for (const int id : {kAddFileId, kAddFolderId, kDeleteId, kAddPathId}) {
    FindAndAdvise(id);
  }
  for (const int id : m_look.hiddenButtons) {
    SetElementVisible(Find(id), FALSE);
  }
  SetElementVisible(Find(kSpareButtonId), FALSE);

  ListHeader header = {{L"", kCheckColumnWidth}};
  header.insert(header.end(), m_look.columns.begin(), m_look.columns.end());
  m_pList = std::make_shared<CCommonList>();
  m_pList->m_hOwnerWnd = m_hWnd;
  m_pList->SetTipColumn(m_look.tipColumn);
  m_pList->Create(container, &kListRect, kListHeader | kListCheckBoxes);
  m_pList->SetHeader(header, TRUE);
  m_pList->CreateFooter(container, kPageSize, m_look.localPaging, m_hWnd);
  m_pFooter = m_pList->GetFooter();
  if (!m_look.localPaging) m_pFooter->m_nNotifyMode = kNotifyLibrary;
  SetListTotal(0);

  m_pProgress = CreateProgressAt(container, kProgressPlaceId);
  return true;
}

void COpDirectoryFileDlg::OnOpened() {
  SetWindowTextW(m_hWnd, LoadText(m_look.titleId));
  m_owner.SetChildWindow(m_hWnd);
  if (m_pList) OnListReady();
}

UINT COpDirectoryFileDlg::OnElementClick(int id, IDispatch*) {
  // Every button acts on the boxes as the user has left them. A list that is being filled is busy.
  m_pList->DeliverCheckReports();
  if (m_pList->IsBusy() || !MayChange()) return 0;
  switch (id) {
    case kAddFileId:
      OnAddFileClick();
      break;
    case kAddFolderId:
      OnAddFolderClick();
      break;
    case kDeleteId:
      OnDeleteClick();
      break;
    case kAddPathId:
      OnAddPathClick();
      break;
  }
  return 0;
}

LRESULT COpDirectoryFileDlg::OnListMessage(UINT message, WPARAM state, LPARAM argument, BOOL&) {
  if (!m_pList) return 0;
  if (message == UM_LIST_PAGE_CHANGED) {
    OnPageChanged(static_cast<int>(argument));
  } else if (const auto row = LiveRequests<ListRow>::Find(argument)) {
    OnCheckChanged(row->empty() ? nullptr : &*row, state != 0);
  }
  return 0;
}

void COpDirectoryFileDlg::SetListTotal(int count) {
  m_pFooter->m_nTotal = count;
  m_pFooter->UpdateButtons();
  m_pFooter->Show(count > kPageSize);
}

bool COpDirectoryFileDlg::ConfirmDeletion(int checkedCount) {
  if (checkedCount > 0) return Confirm(L"确定要删除已选中的内容吗？");
  Tell(L"请选择需要删除的项目！");
  return false;
}

bool COpDirectoryFileDlg::MayChange() const {
  return m_owner.MayAct(Right::kWhiteList);
}

COpDirectoryFileDlg::Target COpDirectoryFileDlg::FollowShortcut(CString& path) {
  if (CString(PathFindExtensionW(path)).CompareNoCase(L".lnk") != 0) return Target::kFile;
  path = FillText(kMaxTargetLength,
                  [&](wchar_t* target) { ResolveShortcut(path, target, kMaxTargetLength); });
  if (!PathFileExistsW(path)) return Target::kMissing;
  return PathIsDirectoryW(path) ? Target::kFolder : Target::kFile;
}

LRESULT COpDirectoryFileDlg::OnShowRequest(UINT, WPARAM, LPARAM, BOOL&) {
  ShowWindow(m_hWnd, SW_SHOW);
  return 0;
}

void COpDirectoryFileDlg::OnCloseRequest(LPARAM reason) {
  // What the owner takes over when the dialog ends has every box the user clicked.
  if (m_pList) m_pList->DeliverCheckReports();
  if (reason == CLOSE_FOR_LOCK || !m_pList || CanClose()) Close();
}

LRESULT COpDirectoryFileDlg::OnForcedClose(UINT, WPARAM, LPARAM, BOOL&) {
  Close();
  return 0;
}

void COpDirectoryFileDlg::OnDestroyed() {
  m_pProgress = nullptr;
  m_pFooter.reset();
  m_pList.reset();
  StopWork();
  m_receiver.Discard();
  m_owner.SetChildWindow(nullptr);
  m_owner.OnAppendDialogDone(this);
}
