#include "whitelist/library/sublists/OpAddFileDlg.h"

#include "res/resource.h"
#include "ui/engine/UiThread.h"

namespace {

constexpr size_t kKey1Cell = 4;
constexpr size_t kKey2Cell = 5;

constexpr RECT kScanButtonRect = {110, 460, 200, 490};
constexpr int kProgressWidth = 750;

}  // namespace

COpAddFileDlg::COpAddFileDlg(CWhiteListLibManageDlg& owner, ILocalDataMgr& dataMgr)
    : COpPagedListDlg(owner, dataMgr,
                      {.titleId = IDS_APPEND_FILES,
                       .columns = {{L"文件名", 190}, {L"扩展名", 70}, {L"全路径名", 460}},
                       .tipColumn = kPathCell,
                       .hiddenButtons = {kDeleteId, kAddPathId}}) {}

int COpAddFileDlg::CountEntries(int which) {
  return m_dataMgr.CountAppendedItems(which);
}

int COpAddFileDlg::RequestPage(int page) {
  return m_dataMgr.EnumAppendedItems(m_receiver.Expect(), kPageSize, page, 0);
}

void COpAddFileDlg::StopDelivery() {
  m_dataMgr.PrepareAppendEnum(TRUE);
}

void COpAddFileDlg::ResetMarks() {
  m_dataMgr.SetAppendedItemMark(nullptr, nullptr, CheckMarks::kDefaultMark);
}

void COpAddFileDlg::SetMark(const ListRow& row, int mark) {
  m_dataMgr.SetAppendedItemMark(CellToKey(row[kKey2Cell]).c_str(),
                                CellToKey(row[kKey1Cell]).c_str(), mark);
}

ListRow COpAddFileDlg::MakeRow(int index, ICSFileItem& item) const {
  return {FormatText(L"%d", index), item.GetFileName(),        item.GetExtension(),
          item.GetFullPath(),       KeyToCell(item.GetKey1()), KeyToCell(item.GetKey2())};
}

void COpAddFileDlg::OnListReady() {
  SetElementRect(Find(kAddFolderId), kScanButtonRect);
  ShowFirstPage();
}

void COpAddFileDlg::OnAddFileClick() {
  if (m_bScanning) return Tell(L"正在磁盘扫描，无法添加文件！");
  CString path = PickFile();
  if (path.IsEmpty()) return;

  switch (FollowShortcut(path)) {
    case Target::kMissing:
      return Tell(L"该快捷方式所指向的项目不存在，", kCaptionError);
    case Target::kFolder:
      return AddFolder(path);
    case Target::kFile:
      return AddFile(path);
  }
}

void COpAddFileDlg::AddFile(const CString& path) {
  if (m_dataMgr.CheckScanException(path) != kPathNotListed &&
      !Confirm(L"这是扫描例外文件，或隶属于扫描例外目录！是否继续添加？")) {
    return;
  }
  if (!MayChange()) return;
  UniqueFileItem item(m_dataMgr.CreateFileItem(kNewFileItem));
  if (!item || !item->LoadFromFile(path, 0)) {
    item.reset();  // Its library may be gone after the box.
    return Tell(L"请添加可执行文件或脚本文件！", kCaptionError, MB_ICONERROR);
  }
  const bool appended = m_dataMgr.AppendFileItem(item.get()) == 0;
  UpdateTotal();
  if (appended && !IsPageFull()) ShowPageAgain();
}

bool COpAddFileDlg::IsDataMgrBusy() {
  const DWORD state = m_dataMgr.GetTaskState();
  if (state == kTaskIdle) return false;
  Tell(state & kTaskVirusScan ? L"病毒扫描过程中不能执行这个操作，请等待！"
                              : L"磁盘扫描过程中不能执行这个操作，请等待！");
  return true;
}

void COpAddFileDlg::OnAddFolderClick() {
  if (m_bScanning) {
    if (Confirm(L"是否停止当前的扫描？")) StopScan();
    return;
  }
  if (IsDataMgrBusy()) return;
  const CString folder = PickFolder(IDS_APPEND_FOLDER);
  if (!folder.IsEmpty()) AddFolder(folder);
}

void COpAddFileDlg::AddFolder(const CString& folder) {
  if (IsDataMgrBusy()) return;
  if (m_dataMgr.CheckScanException(folder) != kPathNotListed &&
      !Confirm(L"这是扫描例外目录，或隶属于扫描例外目录！是否继续添加？")) {
    return;
  }
  if (!MayChange()) return;
  m_bScanning = true;
  ShowScanProgress(0);
  if (m_dataMgr.ScanFolderForAppend(this, folder, 0, 0) != kTaskAccepted) ReturnToIdle();
}

void COpAddFileDlg::OnScanStart() {
  PostToUiThread(m_scanLifetime, [this] { ShowProgress(m_bScanning); });
}

int COpAddFileDlg::OnScanProgress(int, int, int percent) {
  PostToUiThread(m_scanLifetime, [this, percent] { ShowScanProgress(percent); });
  return 1;
}

void COpAddFileDlg::OnScanEnd(int, int count) {
  QueueToUiThread(m_scanLifetime.GetToken(), [this, count] { OnScanEndMessage(count); });
}

void COpAddFileDlg::ShowScanProgress(int percent) {
  if (!m_bScanning) return;
  SetElementText(Find(kAddFolderId), FormatText(L"扫描中(%d%%)", percent));
  SetProgress(percent * kProgressWidth / 100);
}

void COpAddFileDlg::OnScanEndMessage(int count) {
  if (!m_bScanning) return;
  ReturnToIdle();
  IsPageFull() ? UpdateTotal() : ShowFirstPage();
  Tell(FormatText(L"本次扫描到了 %d 个文件", std::max(count, 0)), kCaptionTip, MB_ICONINFORMATION);
}

void COpAddFileDlg::StopScan() {
  // Stop ends whatever task runs, so it is only for a scan that has not ended meanwhile.
  if (!std::exchange(m_bScanning, false)) return;
  m_dataMgr.Stop();
  ReturnToIdle();
  // The scan may just have stored its files.
  if (m_pList) ShowPageAgain();
}

void COpAddFileDlg::ReturnToIdle() {
  m_bScanning = false;
  m_scanLifetime.Renew();
  ShowProgress(false);
  SetElementText(Find(kAddFolderId), L"添加目录");
}

bool COpAddFileDlg::CanClose() {
  return m_bScanning ? Confirm(L"正在磁盘扫描，是否停止并退出？") : COpPagedListDlg::CanClose();
}

void COpAddFileDlg::StopWork() {
  StopScan();
  StopDelivery();
}
