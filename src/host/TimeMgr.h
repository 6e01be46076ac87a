// Timers for objects that have no window. UI thread only.
#pragma once

#include <windows.h>

#include <map>

class ITimeMgrCallBack {
 public:
  // May kill any timer, its own too.
  virtual void OnTimeMgrTimer() = 0;

 protected:
  explicit ITimeMgrCallBack(UINT timerId = 0) : m_nTimerId(timerId) {}

  // Kills the object's timers, so that none can tick for an object that has gone.
  ~ITimeMgrCallBack();

  UINT m_nTimerId;  // For the implementer to keep its running timer in.
};

class TimeMgr {
 public:
  static TimeMgr* GetInstance();

  // Returns the timer's id; 0 when the system refuses.
  UINT SetTimer(UINT elapseMs, ITimeMgrCallBack* callback);

  // An id that is not running is ignored.
  void KillTimer(UINT id);
  void KillTimersOf(const ITimeMgrCallBack* callback);

 private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);

  std::map<UINT, ITimeMgrCallBack*> m_timers;
};
