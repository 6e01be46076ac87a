#include "host/TimeMgr.h"

#include "platform/window/Boundary.h"

ITimeMgrCallBack::~ITimeMgrCallBack() {
  TimeMgr::GetInstance()->KillTimersOf(this);
}

TimeMgr* TimeMgr::GetInstance() {
  // Never destroyed: callbacks that are static objects come by during the process's exit.
  static auto* const instance = new TimeMgr;
  return instance;
}

UINT TimeMgr::SetTimer(UINT elapseMs, ITimeMgrCallBack* callback) {
  const auto id = static_cast<UINT>(::SetTimer(nullptr, 0, elapseMs, TimerProc));
  if (id != 0) m_timers.emplace(id, callback);
  return id;
}

void TimeMgr::KillTimer(UINT id) {
  if (m_timers.erase(id) > 0) ::KillTimer(nullptr, id);
}

void TimeMgr::KillTimersOf(const ITimeMgrCallBack* callback) {
  for (const auto& [id, owner] : std::map(m_timers)) {
    if (owner == callback) KillTimer(id);
  }
}

void CALLBACK TimeMgr::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const auto& timers = GetInstance()->m_timers;
  const auto found = timers.find(static_cast<UINT>(id));
  if (found == timers.end() || !found->second) return;
  CatchAll([callback = found->second] { callback->OnTimeMgrTimer(); });
}
