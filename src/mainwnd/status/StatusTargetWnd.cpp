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
// How long the UI thread waits for the probe's thread to end.
constexpr DWORD kProbeStopWaitMs = 1000;

}  // namespace

// The probe's thread and what it works on. The window waits only a second for the thread to end,
// so the thread holds the probe for as long as it runs.
class CStatusTargetWnd::Probe final : public IActorCallBack {
 public:
  Probe(HWND notify, bool connected) : m_hNotifyWnd(notify), m_bConnected(connected) {}

  static void Start(const std::shared_ptr<Probe>& probe) {
    probe->m_self = probe;
    if (FAILED(probe->m_actor.Start(probe.get(), false))) probe->m_self.reset();
  }
  void Stop() { m_actor.Stop(); }

  void Recheck() {
    m_bNetworkRecheck = true;
    m_bServiceRecheck = true;
    m_actor.Wake();
  }
  bool IsConnected() const { return m_bConnected; }

 private:
  void OnActorRun(Actor* actor) override;
  void TestService();
  void SetConnected(bool connected);

  const HWND m_hNotifyWnd;
  std::atomic<bool> m_bConnected;
  std::atomic<bool> m_bNetworkRecheck = true;
  std::atomic<bool> m_bServiceRecheck = true;

  // The thread's.
  std::shared_ptr<Probe> m_self;
  bool m_bLibraryTried = false;
  UniqueModule m_hServiceLibrary;
  GetSvcConnectStatusFn* m_pfnGetStatus = nullptr;
  ATOM m_atom = 0;

  Actor m_actor{kProbeStopWaitMs};
};

CStatusTargetWnd::~CStatusTargetWnd() {
  if (m_pProbe) m_pProbe->Stop();
}

LRESULT CStatusTargetWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  SetTimer(m_hWnd, kStartTimerId, kStartDelayMs, nullptr);
  return 1;
}

LRESULT CStatusTargetWnd::OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&) {
  if (timerId != kStartTimerId) return 0;
  KillTimer(m_hWnd, kStartTimerId);

  if (m_pStatusBar && !m_pProbe) {
    m_pProbe = std::make_shared<Probe>(m_hWnd, HasGateway());
    m_pStatusBar->SetConnectState(m_pProbe->IsConnected());
    Probe::Start(m_pProbe);
  }
  m_addressWatcher.Start(m_hWnd, UM_NET_RECHECK);
  return 0;
}

LRESULT CStatusTargetWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  m_addressWatcher.Stop();
  if (m_pProbe) m_pProbe->Stop();
  return 0;
}

LRESULT CStatusTargetWnd::OnRecheck(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_pProbe) m_pProbe->Recheck();
  return 1;
}

LRESULT CStatusTargetWnd::OnConnectStateChanged(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_pStatusBar && m_pProbe) m_pStatusBar->SetConnectState(m_pProbe->IsConnected());
  return 0;
}

void CStatusTargetWnd::Probe::OnActorRun(Actor* actor) {
  const std::shared_ptr<Probe> self = std::move(m_self);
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

void CStatusTargetWnd::Probe::TestService() {
  if (!HasNetworkAddress(true)) return SetConnected(false);

  // Once: a library that is missing or refused stays so for this probe.
  if (!std::exchange(m_bLibraryTried, true)) {
    m_hServiceLibrary.reset(TrustedLoadLibrary(GetInstallSubPath(L"Ulvar\\YelkEntInfo.dll")));
    m_pfnGetStatus =
        GetExport<GetSvcConnectStatusFn>(m_hServiceLibrary.get(), "GetSvcConnectStatus");
    if (!m_pfnGetStatus) m_hServiceLibrary.reset();
  }
  if (m_pfnGetStatus) SetConnected(m_pfnGetStatus() > 0);
}

void CStatusTargetWnd::Probe::SetConnected(bool connected) {
  if (connected && !m_atom) m_atom = GlobalAddAtomW(kConnectedAtomName);
  if (!connected && m_atom) GlobalDeleteAtom(std::exchange(m_atom, 0));
  if (m_bConnected.exchange(connected) != connected && ::IsWindow(m_hNotifyWnd))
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
