#pragma once

#include <atomic>

#include "host/Actor.h"
#include "mainwnd/status/Network.h"
#include "mainwnd/status/StatusBarPanel.h"
#include "platform/window/Window.h"
#include "sdk/FamilyObjects.h"

constexpr UINT UM_NET_RECHECK = 0x8CF;
constexpr UINT UM_CONNECT_STATE_CHANGED = 0x8D0;

// Exists while the service is connected, for other processes to test.
constexpr wchar_t kConnectedAtomName[] = L"{0CF3482E-1C1B-45d2-BDA8-DE24E35177C4}";

// Watches the network and the service's connection on a thread of its own, and tells the status
// bar, on the UI thread, when the connection comes or goes.
class CStatusTargetWnd final
    : public CWindowImpl<CStatusTargetWnd,
                         CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      private IActorCallBack {
 public:
  DECLARE_WND_CLASS_EX(L"MarvoltStatusTarget", 0, -1)

  // Without a status bar nothing is probed.
  explicit CStatusTargetWnd(CStatusBarPanel* statusBar) : m_pStatusBar(statusBar) {}

  BEGIN_MSG_MAP(CStatusTargetWnd)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(UM_NET_RECHECK, OnRecheck)
    MESSAGE_HANDLER(UM_CONNECT_STATE_CHANGED, OnConnectStateChanged)
  END_MSG_MAP()

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnRecheck(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnConnectStateChanged(UINT, WPARAM, LPARAM, BOOL&);

  // On the probe's thread.
  void OnActorRun(Actor* actor) override;
  void TestService();
  void SetConnected(bool connected);

  CStatusBarPanel* const m_pStatusBar;
  std::atomic<bool> m_bConnected = false;
  std::atomic<bool> m_bNetworkRecheck = true;
  std::atomic<bool> m_bServiceRecheck = true;

  // The probe's.
  HWND m_hNotifyWnd = nullptr;
  UniqueModule m_hServiceLibrary;
  GetSvcConnectStatusFn* m_pfnGetStatus = nullptr;
  ATOM m_atom = 0;

  // Last, so that their threads end before anything else goes.
  AddressWatcher m_addressWatcher;
  Actor m_probe;
};

// Asks the update manager for its daily check, once a day, unless the user has switched that off.
void TriggerDailyUpdate();
bool IsDailyUpdateEnabled();
// Also notes that today has been seen.
bool IsNewDay();
