#pragma once

#include "host/TimeMgr.h"

// Looks for the family tray during the first minute after it is started. UI thread.
class CTrayMgr : public ITimeMgrCallBack {
 public:
  static CTrayMgr* GetInstance();

  virtual ~CTrayMgr() = default;

  void StartWatch();
  void StopWatch();
  bool IsWatching() const { return m_nTimerId != 0; }

  // How often the tray was looked for and not found.
  int GetMissesForTesting() const { return m_misses; }

  void OnTimeMgrTimer() override;

 private:
  int m_ticks = 0;
  int m_misses = 0;
};

// -1 without the tray's window.
LRESULT SendToTray(UINT message, WPARAM wParam, LPARAM lParam);
