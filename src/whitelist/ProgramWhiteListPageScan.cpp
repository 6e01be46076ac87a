// The full-disk scan, from the button or as a task of the console. The main window's scanning flag
// is the page's state: it is set from the start until the end or the cancel has been shown.
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "res/resource.h"
#include "ui/engine/UiThread.h"
#include "whitelist/ProgramWhiteListPage.h"
#include "whitelist/ScanTexts.h"

namespace {

constexpr wchar_t kScanAction[] = L"扫描";

// For SetScanEndStatus, which only logs them.
constexpr int kScanRanToEnd = 0;
constexpr int kScanInterrupted = 1;

}  // namespace

CProgramWhiteListPage::ScanningStatus CProgramWhiteListPage::CheckScanningStatus(int taskId) {
  const DWORD state = m_pDataMgr->GetTaskState();
  LogTrace(L"CProgramWhiteListPage::CheckScanningStatus() check taskid : %d......", taskId);
  // The state is a set of bits, so the virus scan is tested first and wins over whatever else is
  // set.
  if (state & kTaskVirusScan) return kVirusScanning;
  // The data manager is idle a moment before the scan's end has reached this thread.
  return state == kTaskIdle && !m_mainWindow.IsScanning() ? kNotScanning : kWhiteListScanning;
}

void CProgramWhiteListPage::StartFullScan(int taskId, bool interactive) {
  if (!m_pDataMgr) {
    // No scan will start and so none will end; the console's task has to be closed here.
    if (!interactive) EndTask();
    return;
  }
  // kNotScanning is 0, so this branch is taken for either kind of running scan.
  if (const ScanningStatus status = CheckScanningStatus(taskId)) {
    // EndTask would be wrong here: it could clear the share and close the process while the other
    // scan is still running.
    if (!interactive) return;
    ShowUiMessageBox(nullptr,
                     status == kVirusScanning ? LoadText(IDS_VIRUS_SCANNING)
                                              : GetResourceString(L"IDS_SERVER_SCANNING_TIP"),
                     GetResourceString(L"IDS_MESSAGE_TIP"), MB_ICONEXCLAMATION);
    return;
  }

  // Asked first, or a very short scan would pass for its own predecessor.
  const bool isRescan = m_pDataMgr->GetLastScanInfo(nullptr, 0) != 0;
  LogTrace(L"start scan......");
  // Comes before StartScan, because progress may arrive from the other thread as soon as the scan
  // runs, and resetting the counters later would wipe it out.
  EnterScanning();
  const bool started = StartScan(taskId) == kTaskAccepted;
  LogAction(kScanAction, ResultText(started), isRescan ? L"重新扫描" : L"全盘扫描");
  if (!started) {
    AbandonScan();
    EndTask();
  }
}

int CProgramWhiteListPage::StartScan(int taskId) {
  // The pointers lead into m_scanRoots, which lives as long as the page; the array that holds them
  // lasts only for this call.
  const std::vector<const wchar_t*> roots(m_scanRoots.begin(), m_scanRoots.end());
  const auto count = static_cast<int>(roots.size());
  return m_pDataMgr2 ? m_pDataMgr2->StartScanEx(this, roots.data(), count, taskId, 0)
                     : m_pDataMgr->StartScan(this, roots.data(), count, 1, 0);
}

void CProgramWhiteListPage::EnterScanning() {
  m_mainWindow.SetScanning(true);
  m_bHasWhiteList = false;
  m_fileCount = 0;
  m_percent = 0;
  // The counters and the tick have to be set before UpdateProgressUI, which would otherwise show
  // the previous scan's figures.
  m_scanStartTick = GetTickCount();

  SetText(kDurationLabel, m_resources.GetString(L"IDS_SCANNING_USE_TIME"));
  UpdateProgressUI();
  SetVisible({kScanButton}, false);
  SetVisible({kCancelButton, kPercent}, true);
  ShowFigures(true);
  StartAnimation();
  UpdateModeSection();
}

// Callers settle m_bHasWhiteList first: EnterScanning has cleared it, and UpdateModeSection reads
// it at the end to decide whether the mode controls come back. Renewing the lifetime also drops a
// queued OnScanFinished, so a scan that was cancelled is not finished a second time.
void CProgramWhiteListPage::LeaveScanning() {
  m_scanLifetime.Renew();
  m_mainWindow.SetScanning(false);
  SetVisible({kScanButton}, true);
  SetVisible({kCancelButton}, false);
  PlayAnimation(false);
  UpdateModeSection();
}

// The page as it was before a scan that has brought no result.
void CProgramWhiteListPage::AbandonScan() {
  // Reads the stored figures back over those of the progress, along with the duration's label and
  // m_bHasWhiteList.
  UpdateWhiteListInfo();
  SetVisible({kPercent}, false);
  LeaveScanning();
  TellTray(kScanStopped);
}

void CProgramWhiteListPage::StartAnimation() {
  constexpr int kFrameMs = 8;
  constexpr ULONG kFrames = 100;

  if (const auto animation = GetElementById<IplexaImage>(m_pRoot, kAnimation)) {
    const Unique<SAFEARRAY*, &SafeArrayDestroy> frameTimes(
        SafeArrayCreateVector(VT_UI4, 0, kFrames));
    VARIANT frames = {};
    frames.vt = VT_ARRAY | VT_UI4;
    // Only lent to the variant: frameTimes destroys the array, so the variant must not be cleared
    // as well.
    frames.parray = frameTimes.get();
    animation->SetImage(m_resources.GetImage(L"IDI_SCANNING_ANIMATION"));
    if (frameTimes) animation->SetupAnimation(kFrameMs, 0, frames);
  }
  PlayAnimation(true);
}

void CProgramWhiteListPage::PlayAnimation(bool play, int reserved) {
  const auto animation = GetElementById<IplexaImage>(m_pRoot, kAnimation);
  if (animation) animation->PlayAnimation(play, reserved);
  RedrawElement(animation);
}

// These two are called on the data manager's thread.
int CProgramWhiteListPage::OnScanProgress(int, int fileCount, int percent) {
  // The posted call carries no values but reads these two when it runs. If 10 and 11 percent
  // arrive before the UI thread gets to them, both calls show 11.
  m_fileCount = fileCount;
  m_percent = percent;
  PostToUiThread(m_scanLifetime, &CProgramWhiteListPage::UpdateProgressUI, this);
  return 1;
}

void CProgramWhiteListPage::OnScanEnd(int error, int) {
  LogTrace(L"scan end......");
  int filesSeen = 0;
  int filesInAll = 0;
  if (m_pDataMgr) m_pDataMgr->GetScanProgress(nullptr, &filesSeen, &filesInAll);
  // With 1000 files in all and 990 seen, the trace reports 10.
  if (filesInAll > filesSeen) {
    LogTrace(L"%d files could not be read; they keep their earlier entries",
             filesInAll - filesSeen);
  }
  PostToUiThread(m_scanLifetime, &CProgramWhiteListPage::OnScanFinished, this, error == 0);
}

void CProgramWhiteListPage::UpdateProgressUI() {
  if (m_bClosing) return;
  // Copied once, so that the page and the tray message show the same figures even if new progress
  // arrives meanwhile.
  const int percent = m_percent;
  const int fileCount = m_fileCount;
  SetText(kPercent, FormatScanPercent(percent));
  SetText(kCount, FormatText(L"%d", fileCount));
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
  // it is 512 ms, shown as 00:00:01.
  SetText(kDuration, FormatElapsedTime(GetTickCount() - m_scanStartTick));
  if (m_mainWindow.IsTrayProgress()) {
    PostMessageW(m_mainWindow.GetHwnd(), UM_SCAN_PROGRESS, percent, fileCount);
  }
}

void CProgramWhiteListPage::OnScanFinished(bool succeeded) {
  // The page is left alone while closing, but a task still in the share is ended.
  if (m_bClosing) return EndTask();

  if (succeeded) {
    ShowScanTime(true);
    ShowScanResult();
    // ShowScanResult does this only when it gets a text for the last scan, which it does not
    // without the second interface.
    ShowScanAgain();
    LeaveScanning();
    TellTray(kScanCompleted);
  } else {
    AbandonScan();
  }
  LogAction(kScanAction, ResultText(succeeded), L"扫描结束");
  EndTask();
}

void CProgramWhiteListPage::OnCancelClick() {
  LogTrace(L"cancel scan......");
  // Unlike EndTask, this does not go on to CheckQuitProcess, so a cancel by the user leaves the
  // program open.
  if (CancelScan()) SetScanEndStatus(kScanInterrupted);
}

// False when the scan goes on.
bool CProgramWhiteListPage::CancelScan() {
  // A refused cancel changes nothing on the page, and the scan's own end will tidy up later.
  if (!m_pDataMgr || m_pDataMgr->CancelScan() != kTaskAccepted) return false;
  m_pDataMgr->Stop();
  AbandonScan();
  LogAction(kScanAction, kSucceeded, L"取消扫描");
  return true;
}

void CProgramWhiteListPage::CancelScanTask(int taskId) {
  {
    // Held across CancelScan, which does not take the lock itself, and released by the end of the
    // block before CheckQuitProcess.
    const ScanTaskLock lock(m_mainWindow);
    ScanningTaskShare* share = lock.GetShare();
    // Ids below 1 are turned away before the cast: 0 stands for the user's own scan, and -1 would
    // become 4294967295.
    if (!share || taskId < 1 || share->taskId != static_cast<DWORD>(taskId) ||
        share->status != ScanningTaskShare::kRunning) {
      return;
    }
    // A task that was dropped because the data manager was busy has no scan to cancel.
    if (m_mainWindow.IsScanning() && !CancelScan()) return;
    share->status = 0;
    LogTrace(L"cancel scan, taskid：%d", taskId);
  }
  CheckQuitProcess();
}

void CProgramWhiteListPage::OnExit(BOOL) {
  // From here on, queued progress and a queued end no longer touch the page. The scan itself is
  // not cancelled here.
  m_bClosing = true;
  if (m_mainWindow.IsScanning()) SetScanEndStatus(kScanInterrupted);
}

void CProgramWhiteListPage::TellTray(WPARAM outcome) {
  if (m_mainWindow.IsTrayShown()) {
    // Despite its name the message reports both outcomes; wParam tells kScanStopped from
    // kScanCompleted.
    PostMessageW(m_mainWindow.GetHwnd(), UM_SCAN_CANCELLED, outcome, 0);
  }
}

void CProgramWhiteListPage::EndTask() {
  SetScanEndStatus(kScanRanToEnd);
  CheckQuitProcess();
}

void CProgramWhiteListPage::SetScanEndStatus(int scanStatus) {
  LogTrace(L"CProgramWhiteListPage::SetScanEndStatus() 扫描结束, ScanStatus:%d......", scanStatus);
  const ScanTaskLock lock(m_mainWindow);
  ScanningTaskShare* share = lock.GetShare();
  // A running task is wiped from the share whatever scanStatus says. The trace below also appears
  // when the share is there but holds no running task, as after a scan that the user started.
  if (share && share->status == ScanningTaskShare::kRunning) {
    *share = {};
  } else if (lock) {
    LogTrace(
        L"CProgramWhiteListPage::SetScanEndStatus() parameter error, pScanningInfo=NULL......");
  }
}

// A process that was started only for the console's task ends with it.
void CProgramWhiteListPage::CheckQuitProcess() {
  if (!m_mainWindow.CanQuitProcess()) return;
  LogTrace(L"CProgramWhiteListPage::CheckQuitProcess(), exiting......");
  // Posted, so that the current handler returns before the window begins to close.
  PostMessageW(m_mainWindow.GetHwnd(), WM_CLOSE, 0, 0);
}
