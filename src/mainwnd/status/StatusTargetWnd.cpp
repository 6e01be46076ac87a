#include "mainwnd/status/StatusTargetWnd.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "platform/window/Registry.h"
#include "update/UpdateMgr.h"

namespace {

constexpr UINT_PTR kStartTimerId = 0x4000;
constexpr UINT kStartDelayMs = 500;
constexpr DWORD kTickMs = 1000;
constexpr DWORD kNetworkPeriodMs = 10 * kTickMs;
constexpr DWORD kServicePeriodMs = 31 * kTickMs;

}  // namespace

LRESULT CStatusTargetWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  SetTimer(m_hWnd, kStartTimerId, kStartDelayMs, nullptr);
  return 1;
}

LRESULT CStatusTargetWnd::OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&) {
  if (timerId != kStartTimerId) return 0;
  KillTimer(m_hWnd, kStartTimerId);

  if (m_pStatusBar) {
    m_bConnected = HasGateway();
    m_pStatusBar->SetConnectState(m_bConnected);
    m_hNotifyWnd = m_hWnd;
    m_probe.Start(this, false);
  }
  m_addressWatcher.Start(m_hWnd, UM_NET_RECHECK);
  return 0;
}

LRESULT CStatusTargetWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  m_addressWatcher.Stop();
  m_probe.Stop();
  return 0;
}

LRESULT CStatusTargetWnd::OnRecheck(UINT, WPARAM, LPARAM, BOOL&) {
  m_bNetworkRecheck = true;
  m_bServiceRecheck = true;
  m_probe.Wake();
  return 1;
}

LRESULT CStatusTargetWnd::OnConnectStateChanged(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_pStatusBar) m_pStatusBar->SetConnectState(m_bConnected);
  return 0;
}

void CStatusTargetWnd::OnActorRun(Actor* actor) {
  // The atom would outlive the process, and say "connected" for good.
  const ScopeExit dropAtom([this] { SetConnected(false); });
  bool networkUp = false;
  DWORD networkTested = GetTickCount();
  DWORD serviceTested = networkTested;
  do {
    const DWORD now = GetTickCount();
    if (m_bNetworkRecheck.exchange(false) || now - networkTested >= kNetworkPeriodMs) {
      networkTested = now;
      networkUp = HasNetworkAddress(false) || HasGateway();
      if (!networkUp) SetConnected(false);
    }
    // While the network is down the service's period runs on, and a recheck waits for it.
    if (m_bServiceRecheck || now - serviceTested >= kServicePeriodMs) {
      serviceTested = now;
      if (networkUp) {
        m_bServiceRecheck = false;
        TestService();
      }
    }
  } while (!actor->WaitStop(kTickMs));
}

void CStatusTargetWnd::TestService() {
  if (!HasNetworkAddress(true)) return SetConnected(false);

  if (!m_pfnGetStatus) {
    m_hServiceLibrary.reset(TrustedLoadLibrary(GetInstallSubPath(L"Ulvar\\YelkEntInfo.dll")));
    m_pfnGetStatus =
        GetExport<GetSvcConnectStatusFn>(m_hServiceLibrary.get(), "GetSvcConnectStatus");
  }
  if (m_pfnGetStatus) {
    SetConnected(m_pfnGetStatus() > 0);
  } else {
    m_hServiceLibrary.reset();
  }
}

void CStatusTargetWnd::SetConnected(bool connected) {
  if (connected && !m_atom) m_atom = GlobalAddAtomW(kConnectedAtomName);
  if (!connected && m_atom) GlobalDeleteAtom(std::exchange(m_atom, 0));
  if (m_bConnected.exchange(connected) != connected)
    PostMessageW(m_hNotifyWnd, UM_CONNECT_STATE_CHANGED, 0, 0);
}

void TriggerDailyUpdate() {
  if (IsDailyUpdateEnabled() && IsNewDay()) CUpdateMgr::GetInstance()->CheckUpdateDaily();
}

bool IsDailyUpdateEnabled() {
  return ReadRegistryDword(HKEY_CURRENT_USER, L"Software\\RazIdor", L"Enablefunupdate") != 0U;
}

bool IsNewDay() {
  constexpr wchar_t kKey[] = L"SOFTWARE\\RazIdor\\Update";
  constexpr wchar_t kValue[] = L"LastCheckUpdate";
  SYSTEMTIME now;
  GetLocalTime(&now);
  const CString today = FormatText(L"%d-%d-%d", now.wYear, now.wMonth, now.wDay);
  if (ReadRegistryString(HKEY_LOCAL_MACHINE, kKey, kValue) == today) return false;
  WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, kValue, today);
  return true;
}
