// The status bar as the update feature sees it. UI thread.
#pragma once

#include <windows.h>

// The update states that the status bar shows.
enum StatusUpdateState : int {
  kStatusIdle = 0,
  kStatusChecking = 1,
  kStatusUpdating = 3,
  kStatusUnavailable = 6,
  kStatusResult = 7,
  kStatusUnknown = 8,
};

struct IStatusBar {
  virtual void SetUpdateState(int state) = 0;

  // FALSE when the server-connection tips window does not exist.
  virtual BOOL ShowServerTips(BOOL show) = 0;

  // Has the connection and the time of the policies asked for at once.
  virtual void WakePollThread() = 0;

 protected:
  ~IStatusBar() = default;
};

// Published by the status bar while it exists.
inline IStatusBar* g_pStatusBar = nullptr;
