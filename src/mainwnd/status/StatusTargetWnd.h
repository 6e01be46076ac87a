#pragma once

#include <atomic>
#include <memory>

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
                         CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"MarvoltStatusTarget", 0, -1)

  // Without a status bar nothing is probed.
  explicit CStatusTargetWnd(CStatusBarPanel* statusBar) : m_pStatusBar(statusBar) {}
  CStatusTargetWnd(const CStatusTargetWnd&) = delete;
  CStatusTargetWnd& operator=(const CStatusTargetWnd&) = delete;
  ~CStatusTargetWnd() override;

  BEGIN_MSG_MAP(CStatusTargetWnd)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(UM_NET_RECHECK, OnRecheck)
    MESSAGE_HANDLER(UM_CONNECT_STATE_CHANGED, OnConnectStateChanged)
  END_MSG_MAP()

 private:
  class Probe;

  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnRecheck(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnConnectStateChanged(UINT, WPARAM, LPARAM, BOOL&);

  CStatusBarPanel* const m_pStatusBar;
  AddressWatcher m_addressWatcher;
  // Shared with the probe's thread, which a query that hangs can keep past the window's end.
  std::shared_ptr<Probe> m_pProbe;
};

// Asks the update manager for its daily check, once a day, unless the user has switched that off.
void TriggerDailyUpdate();
bool IsDailyUpdateEnabled();
// Also notes that today has been seen.
bool IsNewDay();
