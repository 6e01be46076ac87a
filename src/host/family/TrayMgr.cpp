#include "host/family/TrayMgr.h"

#include <utility>

#include "host/FamilyPrograms.h"
#include "sdk/FamilyLibraries.h"

namespace {

constexpr UINT kTickMs = 1000;
constexpr int kFirstLook = 3;
constexpr int kLastLook = 60;

}  // namespace

CTrayMgr* CTrayMgr::GetInstance() {
  static CTrayMgr instance;
  return &instance;
}

void CTrayMgr::StartWatch() {
  StopWatch();
  m_ticks = 0;
  m_nTimerId = TimeMgr::GetInstance()->SetTimer(kTickMs, this);
}

void CTrayMgr::StopWatch() {
  TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
}

void CTrayMgr::OnTimeMgrTimer() {
  ++m_ticks;
  if ((m_ticks == kFirstLook || m_ticks == kLastLook) && !IsTrayWindowPresent()) ++m_misses;
  if (m_ticks == kLastLook) StopWatch();
}

LRESULT SendToTray(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND tray = FindWindowW(kTrayWindowClass, nullptr);
  return tray ? SendMessageW(tray, message, wParam, lParam) : -1;
}
