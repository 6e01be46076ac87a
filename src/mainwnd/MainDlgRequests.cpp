// What other components in this process ask of the main window. A message does not say who sent
// it, so one that changes something needs the rights of whoever is signed in, and its text comes
// as the number of a live request, which the handler takes back first, whatever it then does.
#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "logs/AlarmActions.h"
#include "logs/RealTimeAlarmPage.h"
#include "mainwnd/MainDlg.h"
#include "ui/LiveRequests.h"

namespace {

constexpr WPARAM kReloadSettings = 1;

std::optional<CString> TakeText(LPARAM request) {
  return LiveRequests<CString>::Take(request);
}

}  // namespace

LRESULT CMainDlg::OnAddToWhiteList(UINT, WPARAM, LPARAM request, BOOL&) {
  const auto file = TakeText(request);
  if (!file || !MayAct(*this, Right::kAlarms) || !m_pLocalDataMgr) return 0;
  if (WarnIfDataMgrBusy(*m_pLocalDataMgr) || WarnIfServerScanning()) return 0;
  AddFileToWhiteList(*m_pLocalDataMgr, *file);
  return 0;
}

LRESULT CMainDlg::OnOpenUrl(UINT, WPARAM, LPARAM request, BOOL&) {
  const auto url = TakeText(request);
  // A number that was never handed out is not even worth a complaint.
  if (!url && request != LiveRequests<CString>::kNone) return 1;
  // A browser over the lock would be a way around it.
  return !m_bLocked && OpenUrl(url.value_or(CString())) ? 0 : 1;
}

LRESULT CMainDlg::OnSetDeviceState(UINT message, WPARAM, LPARAM request, BOOL&) {
  const auto device = TakeText(request);
  if (!device || !MayAct(*this, Right::kDevices)) return 0;
  const DeviceState state = message == UM_DEVICE_READ_ONLY ? kDeviceReadOnly : kDeviceReadWrite;
  SetDeviceState(Device::FromId(*device), state, L"设备ID");
  return 0;
}

LRESULT CMainDlg::OnReloadConfig(UINT, WPARAM action, LPARAM, BOOL&) {
  if (g_hUserActivityEvent) {
    SetEvent(g_hUserActivityEvent);
    ResetIdleTime();
  }
  if (action != kReloadSettings) return 0;
  OutputDebugStringW(L"Reload Json\n");
  if (IHostSetting* settings = GetHostSetting()) settings->ReloadConfig();
  return 0;
}

LRESULT CMainDlg::OnAlarmPageText(UINT message, WPARAM wParam, LPARAM request, BOOL&) {
  const auto text = TakeText(request);
  auto* page = FindPage<CRealTimeAlarmPage>(kAlarmPage);
  if (!text || !page || !IsElementVisible(m_containers[kAlarmPage])) return 0;

  if (message == UM_ALARM_PAGE_TEXT) {
    page->OnNotifyText(wParam, *text);
  } else {
    page->OnNotify6033(*text);
  }
  return 0;
}
