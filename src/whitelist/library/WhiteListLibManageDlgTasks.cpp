// The library manager's long operations, which the data manager runs on its own threads.
#include "host/log/Records.h"
#include "res/resource.h"
#include "ui/engine/UiThread.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

// Without a list the imported file would have nowhere to be shown, checked and applied from.
void CWhiteListLibManageDlg::OnImport() {
  if (!m_pList) return;
  const CString path = PickFile(L"CSV Files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0");
  // An empty path can also mean that the window is gone, so it is tested before MayAct touches the
  // object. The rights are asked again because the user may have changed while the picker was up.
  if (path.IsEmpty() || !MayAct(Right::kWhiteList)) return;

  const int answer =
      StartTask(LibraryTask::kImport, [&] { return m_dataMgr.ImportList(this, path); });
  if (answer == kTaskAccepted) {
    // OnOperationEnd is queued to this thread and so runs later; it shows the rows of the list
    // kind set here.
    ResetListAndFooter(LIST_KIND_IMPORTED);
    m_importedMarks = {};
    return;
  }
  const wchar_t* refusal = GetImportRefusalText(answer);
  LogAction(kLibraryAction, L"错误", refusal);
  Tell(refusal, kCaptionError, MB_ICONERROR);
}

void CWhiteListLibManageDlg::OnExport() {
  if (IsShown(LIST_KIND_IMPORTED)) return Tell(L"现在是导入模式，请先显示白名单列表再导出！");
  if (!m_pList || m_pList->CountRows(FALSE) == 0 ||
      m_dataMgr.GetItemCount(TRUE, m_libraryMarks.MarkFor(true), m_searchText) <= 0) {
    return Tell(L"请选择需要导出的内容！");
  }
  const CString folder = PickFolder(IDS_EXPORT_LIST);
  if (folder.IsEmpty() || !MayAct(Right::kWhiteList)) return;

  SYSTEMTIME now;
  GetLocalTime(&now);
  StartTask(LibraryTask::kExport, [&] {
    return m_dataMgr.ExportList(this, GetExportPath(folder, now), m_libraryMarks.IsInverted(),
                                m_searchText);
  });
}

// In the library the unchecked files are the change, since applying removes them; in an imported
// list the checked ones are. Appended files suffice under either.
bool CWhiteListLibManageDlg::HasAnythingToApply() {
  if (m_appendedCount > 0) return true;
  if (IsShown(LIST_KIND_LIBRARY)) {
    return m_dataMgr.GetItemCount(FALSE, m_libraryMarks.MarkFor(false), m_searchText) > 0;
  }
  return IsShown(LIST_KIND_IMPORTED) &&
         m_dataMgr.CountImportedItems(m_importedMarks.MarkFor(true)) > 0;
}

void CWhiteListLibManageDlg::OnApply() {
  if (!HasAnythingToApply()) return Tell(L"没有可以应用的项目！");
  if (!Confirm(L"您确定要将当前修改应用到系统白名单库中吗？", kCaptionTip,
               MB_OKCANCEL | MB_ICONINFORMATION) ||
      !MayAct(Right::kWhiteList)) {
    return;
  }
  const bool imported = IsShown(LIST_KIND_IMPORTED);
  const DWORD flags = GetApplyFlags(imported, GetShownMarks(), m_appendedMarks);
  const int answer = StartTask(LibraryTask::kApply, [&] {
    return m_dataMgr.ApplyList(this, flags, imported ? nullptr : m_searchText.GetString());
  });
  if (answer == kTaskAccepted) {
    // The unchecked rows leave the screen before the task has ended; OnOperationEnd brings them
    // back if it fails.
    if (m_pList) m_pList->RemoveRowsByCheck(kRemoveUncheckedRows);
    return;
  }

  const TaskOutcome refused = DescribeOutcome(LibraryTask::kApply, 0, -1);
  LogAction(kLibraryAction, kFailed, refused.record);
  Tell(refused.message, kCaptionTip, MB_ICONERROR);
}

int CWhiteListLibManageDlg::StartTask(LibraryTask task, const std::function<int()>& start) {
  m_task = task;  // First: the end may come before the answer.
  const int answer = start();
  if (answer != kTaskAccepted) {
    m_task = LibraryTask::kNone;
    return answer;
  }
  // An end that came before the answer is only queued, so OnOperationEnd clears this flag after it
  // is set, not before.
  if (m_pList) m_pList->m_bBusy = true;
  ShowProgress(true);
  return answer;
}

// On the data manager's thread.
int CWhiteListLibManageDlg::OnScanProgress(int, int, int percent) {
  // Multiplying first matters: 45 / 100 in whole numbers would be 0.
  QueueToUiThread(m_lifetime.GetToken(),
                  [this, percent] { SetProgress(percent * CProgressControl::kMaximum / 100); });
  return 1;
}

// On the data manager's thread. The record is written here, since the window may be gone.
void CWhiteListLibManageDlg::OnScanEnd(int error, int count) {
  // Taking the task and clearing it is one step, so a second end finds kNone and writes no record.
  const LibraryTask task = m_task.exchange(LibraryTask::kNone);
  if (task == LibraryTask::kNone) return;
  const TaskOutcome outcome = DescribeOutcome(task, error, count);
  LogAction(kLibraryAction, ResultText(outcome.succeeded), outcome.record);
  QueueToUiThread(m_lifetime.GetToken(), [=, this] { OnOperationEnd(task, outcome); });
}

void CWhiteListLibManageDlg::OnOperationEnd(LibraryTask task, const TaskOutcome& outcome) {
  ShowProgress(false);
  // The old search text must go before ShowFirstPage, which counts and lists by it.
  if (outcome.succeeded && task == LibraryTask::kApply) ForgetChanges();

  if (m_pList) {
    // Cleared before a page is asked for, since ShowPage sets the flag again until its page
    // arrives.
    m_pList->m_bBusy = false;
    if (outcome.succeeded && task == LibraryTask::kApply) {
      ResetListAndFooter(LIST_KIND_LIBRARY);
      ShowFirstPage();
    } else if (outcome.succeeded && task == LibraryTask::kImport) {
      ShowFirstPage();
    } else if (task == LibraryTask::kApply || m_bPageStale) {
      // A failed apply has changed nothing: its unchecked rows come back, for another try.
      ShowPageAgain();
    }
  }
  // This comes last, because the object may be gone once the message closes.
  Tell(outcome.message, kCaptionTip, outcome.succeeded ? MB_ICONINFORMATION : MB_ICONERROR);
}

// The data manager's list state and the marks kept here are reset together, since the one is read
// through the other. The chosen search fields stay as they are.
void CWhiteListLibManageDlg::ForgetChanges() {
  m_dataMgr.ResetListState();
  m_searchText.Empty();
  m_libraryMarks = m_importedMarks = m_appendedMarks = {};
  m_appendedCount = 0;
}
