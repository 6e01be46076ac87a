// What the main window listens to: the services' events, and the user's hands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "platform/window/Handles.h"

// When the mouse last moved over one of our windows, in seconds since 1970. UI thread.
extern int64_t g_tLastMouseMove;

// Starts the idle time anew.
void ResetIdleTime();

// Signalled by every key and mouse message; null while nobody listens.
extern HANDLE g_hUserActivityEvent;

// Owned by the UI thread. There is one at a time.
class ServiceWatcher {
 public:
  ServiceWatcher() = default;
  ServiceWatcher(const ServiceWatcher&) = delete;
  ServiceWatcher& operator=(const ServiceWatcher&) = delete;
  ~ServiceWatcher() { StopWatchThread(); }

  // Each event becomes a message posted to `window`. A failed step leaves the later ones undone.
  void InitForNoOperation(HWND window);
  void StopWatchThread();

 private:
  using UniqueHook = Unique<HHOOK, &UnhookWindowsHookEx>;

  // Shared with the thread, so that one that is slow to end still has its handles.
  struct Events {
    UniqueHandle stop;
    UniqueHandle activity;
    UniqueHandle m_hEventUpdateWorkModeAuth;
    UniqueHandle m_hUpdateUserEvent;
    UniqueHandle m_hEventUpdateWhiteCount;
  };

  static std::shared_ptr<Events> CreateEvents();
  static void WatchEvents(const Events& events, HWND window);
  void InstallHooks();

  std::shared_ptr<Events> m_events;
  UniqueHandle m_hThread;
  UniqueHook m_hKbHook;
  UniqueHook m_hMsHook;
};
