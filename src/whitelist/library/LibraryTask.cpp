/*
 * Turns the data manager's numbers into texts and flags, and keeps no state of its own. A task
 * state becomes a reason to wait, and the end of a task becomes one outcome with a message and a
 * record. A negative count means failure for all three tasks, so an import of 0 files still
 * succeeds.
 */
#include "whitelist/library/LibraryTask.h"

#include "sdk/LocalDataMgr.h"

namespace {

TaskOutcome DescribeImport(int count) {
  if (count < 0) return {false, L"导入失败，文件格式错误。", L"白名单导入列表失败"};
  return {true, FormatText(L"导入完成，共计%d个文件。", count),
          FormatText(L"白名单导入列表导入%d个文件", count)};
}

CString GetExportFailureReason(int error) {
  if (error == kTaskErrorDiskFull) return L"（磁盘空间不足）";
  if (error == kTaskErrorAccessDenied) return L"（无权访问）";
  return FormatText(L"（位置错误:%d）", error);
}

TaskOutcome DescribeExport(int error, int count) {
  if (count < 0) {
    const CString reason = GetExportFailureReason(error);
    return {false, L"导出失败! " + reason, L"白名单导出列表失败" + reason};
  }
  return {true, FormatText(L"导出完成，共计%d个文件。", count),
          FormatText(L"白名单导出列表导出%d个文件", count)};
}

}  // namespace

// Several bits may be set, and the first match wins: show-list together with export gives the
// show-list text.
const wchar_t* GetBusyText(DWORD taskState) {
  if (taskState & kTaskShowList) return L"正在显示列表，请等待！";
  if (taskState & kTaskExport) return L"正在导出，请等待！";
  if (taskState & kTaskImport) return L"正在导入，请等待！";
  if (taskState & kTaskApply) return L"正在应用，请等待！";
  if (taskState & kTaskAppend) return L"正在追加列表，请等待！";
  return nullptr;
}

const wchar_t* GetImportRefusalText(int answer) {
  if (answer == kImportFileMissing) return L"白名单导入失败！（文件不存在）";
  if (answer == kImportRunning) return L"白名单导入失败！（正在导入）";
  return L"白名单导入失败！（未知错误）";
}

// The year takes four digits and the rest two each, so 5 March 2024 07:08:09 gives 20240305070809.
CString GetExportPath(const CString& folder, const SYSTEMTIME& time) {
  // A drive's root comes with its backslash.
  return FormatText(L"%s\\rudozo_%02d%02d%02d%02d%02d%02d.csv", CString(folder).TrimRight(L"\\"),
                    time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

// Appended files are flagged even when there are none. An inverted imported list with plain
// appended marks gives kApplyAppended | kApplyImported | kApplyInverted.
DWORD GetApplyFlags(bool importedIsShown, CheckMarks shown, CheckMarks appended) {
  DWORD flags = kApplyAppended | (importedIsShown ? kApplyImported : kApplyLibrary);
  if (shown.IsInverted()) flags |= kApplyInverted;
  if (appended.IsInverted()) flags |= kApplyAppendedInverted;
  return flags;
}

TaskOutcome DescribeOutcome(LibraryTask task, int error, int count) {
  if (task == LibraryTask::kImport) return DescribeImport(count);
  if (task == LibraryTask::kExport) return DescribeExport(error, count);
  return {count >= 0, count >= 0 ? L"应用成功！" : L"应用失败！", L"白名单应用列表"};
}
