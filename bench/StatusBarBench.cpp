/*
 * Measures what the status bar costs to rebuild, compared with opening the whole main window, and
 * how much processor time the window takes while idle, with and without a pulsing update result.
 */
#include "bench/Bench.h"
#include "mainwnd/status/StatusBarPanel.h"
#include "tests/support/MainWindowFixture.h"
#include "update/button/UpdateButtonCtrl.h"

namespace {

class StatusBarBench : public MainWindowFixture {};

// The processor time that the process takes while its message loop runs for that long.
double MeasureIdleMs(UINT durationMs) {
  const UniqueHandle timer(CreateWaitableTimerW(nullptr, TRUE, nullptr));
  // A negative due time is relative, in units of 100 ns: 2,000 ms becomes -20,000,000.
  const LARGE_INTEGER due{.QuadPart = durationMs * -10000LL};
  SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE);

  const double before = GetProcessorMs(GetCurrentProcess());
  const HANDLE end = timer.get();
  // Sleeps until a message or the timer arrives, so the waiting itself adds next to nothing to the
  // measured time.
  while (MsgWaitForMultipleObjects(1, &end, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    PumpPendingMessages();
  }
  return GetProcessorMs(GetCurrentProcess()) - before;
}

TEST_F(StatusBarBench, CostsLittleToBuildAndToShow) {
  // The first time, as at a launch: libraries and images are loaded.
  const double whole = MeasureMs(1, [&] {
    Open();
    UpdateWindow(*m_main);
  });
  CStatusBarPanel* bar = CStatusBarPanel::GetInstance();
  const double again = MeasureMs(9, [&] {
    bar->Destroy();
    bar->Create(Find<IplexaContainer>(1047));
  });
  ReportRatio("Rebuilding the status bar / opening the main window", again, whole, 0.2);

  // The idle figures are taken from a freshly opened window, not from the bar rebuilt above.
  m_main.reset();
  PumpPendingMessages();
  Open();
  constexpr UINT kSettleMs = 2000;
  constexpr UINT kWatchMs = 10000;
  // The result is dropped: this run only lets the start-up work finish.
  MeasureIdleMs(kSettleMs);
  ReportRatio("Idle main window: processor time / time", MeasureIdleMs(kWatchMs), kWatchMs, 0.01);
  UpdateButtonCtrl::GetInstance()->ShowUpdateResult(TRUE, 1);
  ReportRatio("Idle with an update's result pulsing: processor time / time",
              MeasureIdleMs(kWatchMs), kWatchMs, 0.01);
}

}  // namespace
