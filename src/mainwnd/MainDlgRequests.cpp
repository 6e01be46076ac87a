// What other components in this process ask of the main window. A message does not say who sent
// it, so one that changes something needs the rights of whoever is signed in.
#include <cstdlib>

#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "logs/AlarmActions.h"
#include "logs/RealTimeAlarmPage.h"
#include "mainwnd/MainDlg.h"

namespace {

constexpr WPARAM kReloadSettings = 1;

CString AsText(LPARAM text) {
  return reinterpret_cast<const wchar_t*>(text);
}

}  // namespace

LRESULT CMainDlg::OnAddToWhiteList(UINT, WPARAM, LPARAM text, BOOL&) {
  if (!text || !MayAct(*this, Right::kAlarms) || !m_pLocalDataMgr) return 0;
  if (WarnIfDataMgrBusy(*m_pLocalDataMgr) || WarnIfServerScanning()) return 0;
  AddFileToWhiteList(*m_pLocalDataMgr, AsText(text));
  return 0;
}

LRESULT CMainDlg::OnOpenUrl(UINT, WPARAM, LPARAM text, BOOL&) {
  // A browser over the lock would be a way around it.
  return !m_bLocked && OpenUrl(AsText(text)) ? 0 : 1;
}

LRESULT CMainDlg::OnSetDeviceState(UINT message, WPARAM, LPARAM text, BOOL&) {
  if (!text || !MayAct(*this, Right::kDevices)) return 0;
  const DeviceState state = message == UM_DEVICE_READ_ONLY ? kDeviceReadOnly : kDeviceReadWrite;
  SetDeviceState(Device::FromId(AsText(text)), state, L"设备ID");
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

// The sender gives the text up: it is ours to free.
LRESULT CMainDlg::OnAlarmPageText(UINT message, WPARAM wParam, LPARAM text, BOOL&) {
  const Unique<wchar_t*, &std::free> owned(reinterpret_cast<wchar_t*>(text));
  auto* page = FindPage<CRealTimeAlarmPage>(kAlarmPage);
  if (!owned || !page || !IsElementVisible(m_containers[kAlarmPage])) return 0;

  if (message == UM_ALARM_PAGE_TEXT) {
    page->OnNotifyText(wParam, owned.get());
  } else {
    page->OnNotify6033(owned.get());
  }
  return 0;
}
