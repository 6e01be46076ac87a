#include "whitelist/library/sublists/OpPathListDlg.h"

#include "host/log/Records.h"
#include "res/resource.h"

struct COpPathListDlg::Kind {
  UINT titleId;
  UINT pickerTitleId;
  bool takesTypedPaths;

  int (ILocalDataMgr::*enumerate)(ICSFileHandler* handler, int pageSize, int page, int);
  void (ILocalDataMgr::*stop)(BOOL stop);
  int (ILocalDataMgr::*count)(int which);
  void (ILocalDataMgr::*setMark)(const wchar_t* path, int mark);
  int (ILocalDataMgr::*check)(const wchar_t* path);
  int (ILocalDataMgr::*add)(const wchar_t* path, BOOL isFolder);
  int (ILocalDataMgr::*deleteChecked)(BOOL invert);

  const wchar_t* targetMissing;
  const wchar_t* alreadyListed;
  const wchar_t* inListedFolder;
  const wchar_t* fileRecord;
  const wchar_t* folderRecord;
  const wchar_t* deletionRecord;
};

namespace {

constexpr COpPathListDlg::Kind kScanExceptions = {
    .titleId = IDS_SCAN_EXCEPTIONS,
    .pickerTitleId = IDS_ADD_EXCEPTION_FOLDER,
    .takesTypedPaths = false,
    .enumerate = &ILocalDataMgr::EnumScanExceptions,
    .stop = &ILocalDataMgr::StopScanExceptionEnum,
    .count = &ILocalDataMgr::CountScanExceptions,
    .setMark = &ILocalDataMgr::SetScanExceptionMark,
    .check = &ILocalDataMgr::CheckScanException,
    .add = &ILocalDataMgr::AddScanException,
    .deleteChecked = &ILocalDataMgr::DeleteMarkedScanExceptions,
    .targetMissing = L"该快捷方式所指向的项目不存在，",
    .alreadyListed = L"已经是扫描例外项目，无需重复添加！",
    .inListedFolder = L"该项目已经隶属于扫描例外目录，是否强制添加？",
    .fileRecord = L"白名单扫描例外添加文件：%s",
    .folderRecord = L"白名单扫描例外添加目录：%s",
    .deletionRecord = L"白名单扫描例外删除列表",
};

constexpr COpPathListDlg::Kind kTrustList = {
    .titleId = IDS_TRUST_LIST,
    .pickerTitleId = IDS_ADD_TRUSTED_FOLDER,
    .takesTypedPaths = true,
    .enumerate = &ILocalDataMgr::EnumTrustItems,
    .stop = &ILocalDataMgr::StopTrustEnum,
    .count = &ILocalDataMgr::CountTrustItems,
    .setMark = &ILocalDataMgr::SetTrustMark,
    .check = &ILocalDataMgr::CheckTrustItem,
    .add = &ILocalDataMgr::AddTrustItem,
    .deleteChecked = &ILocalDataMgr::DeleteMarkedTrustItems,
    .targetMissing = L"该快捷方式所指向的项目不存在!",
    .alreadyListed = L"已经是可信任的项目，无需重复添加！",
    .inListedFolder = L"该项目已经隶属于可信任目录，是否强制添加？",
    .fileRecord = L"可信任列表添加文件：%s",
    .folderRecord = L"可信任列表添加目录：%s",
    .deletionRecord = L"可信任列表删除列表",
};

// A folder's path stands where a file's name does; the last cell says which of the two a row is.
constexpr size_t kNameCell = 1;
constexpr size_t kTypeCell = 5;
constexpr wchar_t kFileType[] = L"f";
constexpr wchar_t kFolderType[] = L"d";

}  // namespace

COpExcepDlg::COpExcepDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr)
    : COpPathListDlg(owner, dataMgr, kScanExceptions) {}

COpTrustDlg::COpTrustDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr)
    : COpPathListDlg(owner, dataMgr, kTrustList) {}

COpPathListDlg::COpPathListDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr,
                               const Kind& kind)
    : COpPagedListDlg(owner, dataMgr,
                      {.titleId = kind.titleId,
                       .columns = {{L"目录/文件名", 190}, {L"扩展名", 100}, {L"全路径名", 420}},
                       .tipColumn = kPathCell,
                       .hiddenButtons = kind.takesTypedPaths ? std::vector<ButtonId>{}
                                                             : std::vector{kAddPathId}}),
      m_kind(kind) {}

int COpPathListDlg::CountEntries(int which) {
  return (m_dataMgr.*m_kind.count)(which);
}

int COpPathListDlg::RequestPage(int page) {
  return (m_dataMgr.*m_kind.enumerate)(m_receiver.Expect(), kPageSize, page, 0);
}

void COpPathListDlg::StopDelivery() {
  (m_dataMgr.*m_kind.stop)(TRUE);
}

void COpPathListDlg::ResetMarks() {
  (m_dataMgr.*m_kind.setMark)(nullptr, CheckMarks::kDefaultMark);
}

void COpPathListDlg::SetMark(const ListRow& row, int mark) {
  (m_dataMgr.*m_kind.setMark)(row[row[kTypeCell] == kFolderType ? kNameCell : kPathCell], mark);
}

ListRow COpPathListDlg::MakeRow(int index, ICSFileItem& item) const {
  const CString number = FormatText(L"%d", index);
  if (item.IsFolder()) return {number, item.GetFullPath(), L"", L"", L"", kFolderType};
  return {number, item.GetFileName(), item.GetExtension(), item.GetFullPath(), L"", kFileType};
}

// Checked means "to be deleted" here, so the list starts with nothing checked.
void COpPathListDlg::OnListReady() {
  SetAllChecked(false);
  ShowFirstPage();
}

void COpPathListDlg::OnAddFileClick() {
  const CString file = PickFile();
  if (!file.IsEmpty()) AddPath(true, file);
}

void COpPathListDlg::OnAddFolderClick() {
  const CString folder = PickFolder(m_kind.pickerTitleId);
  if (!folder.IsEmpty()) AddPath(false, folder);
}

void COpPathListDlg::AddPath(bool isFile, CString path) {
  if (!m_pList) return;
  const Target target = isFile ? FollowShortcut(path) : Target::kFolder;
  if (target == Target::kMissing) return Tell(m_kind.targetMissing, kCaptionError);

  const int standing = (m_dataMgr.*m_kind.check)(path);
  if (standing == kPathListed) return Tell(m_kind.alreadyListed);
  if (standing == kPathInListedFolder && !Confirm(m_kind.inListedFolder, kCaptionTip)) return;
  if (!MayChange()) return;

  const bool isFolder = target == Target::kFolder;
  const bool added = (m_dataMgr.*m_kind.add)(path, isFolder) != 0;
  LogAction(kLibraryAction, ResultText(added),
            FormatText(isFolder ? m_kind.folderRecord : m_kind.fileRecord, path));
  added && !IsPageFull() ? ShowFirstPage() : UpdateTotal();
}

void COpPathListDlg::OnDeleteClick() {
  if (!ConfirmDeletion(CountChecked()) || !MayChange()) return;
  const bool deleted = (m_dataMgr.*m_kind.deleteChecked)(m_marks.IsInverted()) >= 0;
  LogAction(kLibraryAction, ResultText(deleted), m_kind.deletionRecord);
  OnListReady();
}

void COpPathListDlg::StopWork() {
  StopDelivery();
  ResetMarks();
}
