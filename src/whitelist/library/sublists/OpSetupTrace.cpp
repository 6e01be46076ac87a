#include "whitelist/library/sublists/OpSetupTrace.h"

#include <algorithm>
#include <ctime>

#include "host/log/Records.h"
#include "res/resource.h"

namespace {

constexpr int kNumberCell = 0;
constexpr int kNameCell = 2;
constexpr int kMD5Cell = 3;  // Not shown.

constexpr uint64_t kMaxSetupSize = 1 << 30;
constexpr int kMD5BufferSize = 64;

ListRow MakeTraceRow(const CString& path, const CString& md5, int64_t time = 0) {
  return {L"", COpSetupTrace::FormatTraceTime(time), path.IsEmpty() ? md5 : path, md5};
}

uint64_t GetFileSizeOrZero(const CString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return 0;
  return uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
}

}  // namespace

COpSetupTrace::COpSetupTrace(CWhiteListLibManageDlg& owner, ILocalDataMgr3& traceMgr)
    : COpDirectoryFileDlg(owner, {.titleId = IDS_SETUP_TRACE,
                                  .columns = {{L"时间", 160}, {L"文件名/MD5", 550}},
                                  .tipColumn = kNameCell,
                                  .hiddenButtons = {kAddPathId},
                                  .localPaging = true}),
      m_traceMgr(traceMgr) {}

CString COpSetupTrace::FormatTraceTime(int64_t seconds) {
  const __time64_t time = seconds != 0 ? seconds : _time64(nullptr);
  const tm* local = _localtime64(&time);
  if (!local) return {};
  return FormatText(L"%04d-%d-%d %d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                    local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
}

void COpSetupTrace::OnListReady() {
  SetElementText(Find(kAddFolderId), L"添加MD5");
  m_traceMgr.EnumSetupTrace(m_receiver.Expect());
}

ListRow COpSetupTrace::MakeRow(int, ICSFileItem& item) const {
  return MakeTraceRow(item.GetFullPath(), KeyToCell(item.GetKey1()), item.GetTime());
}

void COpSetupTrace::OnPage(const PageReceiver::Page& trace) {
  for (const PageReceiver::Row& row : trace) {
    if (!row.cells[kMD5Cell].IsEmpty()) AddTraceRow(row.cells);
  }
  SetTraceTotal();
}

void COpSetupTrace::AddTraceRow(ListRow row) {
  row[kNumberCell].Format(L"%d", static_cast<int>(m_pList->m_rowStore.size()) + 1);
  m_pList->AddRow(row, FALSE, FALSE);
}

void COpSetupTrace::SetTraceTotal() {
  const int count = static_cast<int>(m_pList->m_rowStore.size());
  if (m_pFooter->m_nCurPage != 1) m_pList->ShowStoredRows(RowsOfPage(1, count, kPageSize));
  m_pFooter->Reset();
  SetListTotal(count);
  m_pList->SyncCheckAllBox();
  m_pList->Refresh();
}

void COpSetupTrace::OnAddFileClick() {
  CString path = PickFile(L"Setup Files (*.exe;*.msi)\0*.exe;*.msi\0All Files (*.*)\0*.*\0");
  if (path.IsEmpty()) return;

  switch (FollowShortcut(path)) {
    case Target::kMissing:
      return Tell(L"该快捷方式所指向的项目不存在!", kCaptionError);
    case Target::kFolder:
      return Tell(L"该快捷方式所指向的是目录，无法添加!", kCaptionError);
    case Target::kFile:
      return AddSetupFile(path);
  }
}

void COpSetupTrace::AddSetupFile(const CString& path) {
  if (GetFileSizeOrZero(path) > kMaxSetupSize) {
    return Tell(L"追踪文件大小不能超过1G !", kCaptionError);
  }
  if (!MayChange()) return;
  char md5[kMD5BufferSize + 1] = {};  // Terminated even when the data manager fills its share.
  const bool added = m_traceMgr.AddSetupTrace(path, kTraceByPath, md5, kMD5BufferSize);
  LogAction(kLibraryAction, ResultText(added), L"添加安装追踪文件");
  if (!added) return Tell(L"添加文件失败", kCaptionError, MB_ICONERROR);
  AddTraceRow(MakeTraceRow(path, KeyToCell(md5)));
  SetTraceTotal();
}

void COpSetupTrace::AddHash(const CString& hash) {
  if (!m_pList || !MayChange()) return;
  const bool added = m_traceMgr.AddSetupTrace(hash, kTraceByMd5, nullptr, 0);
  LogAction(kLibraryAction, ResultText(added), L"添加安装追踪文件MD5");
  if (!added) return Tell(L"添加MD5失败", kCaptionError, MB_ICONERROR);
  AddTraceRow(MakeTraceRow(L"", hash));
  SetTraceTotal();
}

// One by one even when every row is checked: the trace may hold entries that the list skipped or
// that were added after it was fetched, and the user chose none of those.
std::vector<ListRow> COpSetupTrace::DeleteEntries(std::vector<ListRow> rows) {
  std::erase_if(rows, [this](const ListRow& row) {
    return !m_traceMgr.DeleteSetupTrace(CellToKey(row[kMD5Cell]).c_str());
  });
  return rows;
}

void COpSetupTrace::OnDeleteClick() {
  std::vector<ListRow> checked;
  m_pList->GetCheckedRows(checked);
  if (!ConfirmDeletion(static_cast<int>(checked.size())) || !MayChange()) return;

  const std::vector<ListRow> deleted = DeleteEntries(checked);
  LogAction(kLibraryAction, ResultText(deleted.size() == checked.size()), L"删除安装追踪项目");

  // The rest is numbered anew.
  const std::vector<ListRow> rows = m_pList->m_rowStore;
  m_pList->DeleteAllRows(TRUE);
  for (const ListRow& row : rows) {
    if (std::ranges::find(deleted, row) == deleted.end()) AddTraceRow(row);
  }
  SetTraceTotal();
}
