// What a second process, the console and the services ask of the main window. The console's tasks
// run with nobody signed in; everything that is for a user waits behind the lock.
#include "host/Switches.h"
#include "host/log/MyLog.h"
#include "host/text/CommandParser.h"
#include "logs/RealTimeAlarmPage.h"
#include "logs/leak/PageLogBlock.h"
#include "mainwnd/MainDlg.h"
#include "ui/AwaitedDialog.h"
#include "whitelist/ProgramWhiteListPage.h"

// False while it is locked, with the sign-in dialog in front. While the window waits for a
// dialog, the dialog comes forward in its place: raised itself, an owner comes in front of its
// dialogs under Wine, and their clicks land on it.
bool CMainDlg::BringForward() {
  RemoveTrayIcon();
  if (ShowLoginIfNeeded()) return false;
  SetForegroundWindow(GetWindowInUse(m_hWnd));
  return true;
}

LRESULT CMainDlg::OnOpenMainPanel(UINT, WPARAM, LPARAM, BOOL&) {
  if (BringForward() && m_setChildWnd.empty()) ShowPage(kWhiteListPage, FALSE);
  return 0;
}

LRESULT CMainDlg::OnOpenWhiteListManage(UINT, WPARAM, LPARAM, BOOL&) {
  if (!BringForward()) return 0;
  ShowPage(kConfigPage, FALSE);  // This locks when it finds the account gone.
  IConfigPage* page = FindPage(kConfigPage);
  if (page && !m_bLocked) page->OnCommand(kCommandOpenWhiteListManager);
  return 0;
}

LRESULT CMainDlg::OnOpenSetting(UINT, WPARAM, LPARAM, BOOL&) {
  if (BringForward()) OpenSettingPanel(kGeneralSettingsPanel);
  return 0;
}

LRESULT CMainDlg::OnStartServerScan(UINT, WPARAM taskId, LPARAM, BOOL&) {
  LogTrace(L"receive server scan command, taskid : %d....", static_cast<int>(taskId));
  if (auto* page = FindPage<CProgramWhiteListPage>(kWhiteListPage)) {
    LogTrace(L"CMainDlg::OnStartServerScan StartFullScan()....");
    page->StartFullScan(static_cast<int>(taskId), false);
  }
  return 0;
}

LRESULT CMainDlg::OnCancelServerScan(UINT, WPARAM taskId, LPARAM, BOOL&) {
  LogTrace(L"receive cancel server scan command, taskid : %d....", static_cast<int>(taskId));
  if (auto* page = FindPage<CProgramWhiteListPage>(kWhiteListPage)) {
    page->CancelScanTask(static_cast<int>(taskId));
  }
  return 0;
}

LRESULT CMainDlg::OnUpdateWhiteListCount(UINT, WPARAM, LPARAM, BOOL&) {
  if (auto* page = FindPage<CProgramWhiteListPage>(kWhiteListPage)) {
    LogTrace(L"CMainDlg::OnUpdateWhiteListCount receive UpdateWhiteListCount commond....");
    page->RefreshScanInfo();
  }
  return 0;
}

LRESULT CMainDlg::OnVirusScanTask(UINT, WPARAM taskId, LPARAM, BOOL&) {
  LogTrace(L"receive server virus scan command, taskid : %d....", static_cast<int>(taskId));
  ShowPage(kVirusPage, FALSE);
  SendVirusTask(IConfigPage2::kStartScan, static_cast<int>(taskId));
  return 0;
}

LRESULT CMainDlg::OnCancelVirusScanTask(UINT, WPARAM taskId, LPARAM, BOOL&) {
  LogTrace(L"receive cancel server virus scan command, taskid : %d....", static_cast<int>(taskId));
  SendVirusTask(IConfigPage2::kCancelScan, static_cast<int>(taskId));
  return 0;
}

void CMainDlg::SendVirusTask(int action, int taskId) {
  if (auto* page = FindPage<IConfigPage2>(kVirusPage)) page->OnScanTask(action, taskId, 0, 0);
}

UINT CMainDlg::GetWorkModeMessage() {
  static const UINT message = RegisterWindowMessageW(L"Marvolt_Update_Work_Mode");
  return message;
}

LRESULT CMainDlg::OnWorkModeChanged(UINT, WPARAM, LPARAM, BOOL&) {
  if (IConfigPage* page = FindPage(kWhiteListPage)) page->OnConfigChanged();
  return 0;
}

// The log view is not refreshed by itself; it gets only the answers to its own requests.
LRESULT CMainDlg::OnLeakLogChanged(UINT, WPARAM reason, LPARAM, BOOL&) {
  CRealTimeAlarmPage* page = nullptr;
  if (IsElementVisible(m_containers[kAlarmPage])) {
    page = FindPage<CRealTimeAlarmPage>(kAlarmPage);
  } else if (IsElementVisible(m_containers[kLogPage]) && reason != kLeakFileChanged) {
    page = FindPage<CRealTimeAlarmPage>(kLogPage);
  }
  if (page) page->RefreshLeakLog();
  CPageLogBlock::GetInstance().ClearResults();
  return 0;
}

// The console's task that this process was started for, if any.
void CMainDlg::CheckSvrScanning() {
  const CString commandLine = GetCommandLineW();
  if (commandLine.FindNoCase(kScanTaskSwitch) >= 0) {
    LogTrace(L"CMainDlg::CheckSvrScanning() receive server scan cmd......");
    if (auto* page = FindPage<CProgramWhiteListPage>(kWhiteListPage)) {
      page->StartFullScan(ParseIntAfterKey(commandLine, kScanTaskIdKey), false);
    } else {
      LogTrace(L"未找到白名单扫描页面，控制台下发的白名单扫描任务执行失败.....");
    }
  } else if (commandLine.FindNoCase(CString(kVirusTaskSwitch) + L"=") >= 0) {
    LogTrace(L"CMainDlg::CheckSvrScanning() receive server virus scan cmd......");
    ShowPage(kVirusPage, TRUE);
    if (!FindPage(kVirusPage))
      return LogTrace(L"未找到病毒扫描页面，控制台下发的病毒扫描任务执行失败.....");
    const int taskId = ParseIntAfterKey(commandLine, kVirusTaskIdKey);
    if (taskId >= 1) SendVirusTask(IConfigPage2::kStartScan, taskId);
  } else {
    ShowLoginIfNeeded();
  }
}

void CMainDlg::ApplyStartupCommandLine() {
  if (IsWindowVisible(m_hWnd)) return;

  const CString commandLine = GetCommandLineW();
  const bool manager = commandLine.FindNoCase(kOpenManagerSwitch) >= 0;
  const bool settings = !manager && commandLine.FindNoCase(kOpenSettingSwitch) >= 0;
  ShowWindow(m_hWnd, settings ? SW_HIDE : SW_SHOW);
  if (manager) PostOpenWhiteListManage();
  if (settings) OpenSettingPanel(kGeneralSettingsPanel);
}
