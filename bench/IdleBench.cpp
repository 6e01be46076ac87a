#include "bench/Bench.h"
#include "tests/support/Journey.h"

namespace {

// The signed-in main window in a process of its own, as the plant sees it: with its tray icon,
// its timers and the data manager's threads.
TEST(IdleBench, TheSignedInMainWindowLeftAloneTakesUnderOnePercentOfACore) {
  constexpr DWORD kSettleMs = 3000;  // The first page and the status bar finish loading.
  constexpr DWORD kWatchMs = 20000;
  Marvolt marvolt;
  ASSERT_TRUE(marvolt.SignIn());
  Sleep(kSettleMs);

  const double before = GetProcessorMs(marvolt.GetHandle());
  const double wallMs = MeasureMs(1, [] { Sleep(kWatchMs); });
  const double taken = GetProcessorMs(marvolt.GetHandle()) - before;
  ReportRatio("Signed-in main window left alone: processor time / time", taken, wallMs, 0.01);
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
