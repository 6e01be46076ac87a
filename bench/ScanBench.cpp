// Driven by ScanBench.sh: scans the folder in SCAN_ROOT and prints what that cost, or with
// SCAN_CANCEL set, cancels such scans in each of their phases and prints how long that took.
#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <mutex>

#include "bench/Bench.h"
#include "platform/window/Thread.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"

using namespace localdata;

namespace {

// Where a scan's percent stands once it has read every file, and the store goes on.
constexpr int kStorePercent = 81;

// Keeps what the page would see: the longest that the percent stood still, and when it first
// reached a given value.
class Watcher : public ICSScanHandler {
 public:
  explicit Watcher(int awaitedPercent = 101) : m_awaitedPercent(awaitedPercent) {}

  int OnScanProgress(int, int, int percent) override {
    const std::scoped_lock lock(m_lock);
    Mark(percent);
    if (percent >= m_awaitedPercent) SetEvent(reached.get());
    return 1;
  }

  void OnScanEnd(int error, int count) override {
    {
      const std::scoped_lock lock(m_lock);
      Mark(-1);
      result = {error, count};
    }
    SetEvent(ended.get());
  }

  // Milliseconds, and the percent that stood still.
  std::pair<double, int> GetLongestStill() {
    const std::scoped_lock lock(m_lock);
    return {m_longestStillMs, m_longestStillPercent};
  }

  const UniqueHandle reached = CreateManualResetEvent();
  const UniqueHandle ended = CreateManualResetEvent();
  TaskResult result = {};

 private:
  void Mark(int percent) {
    const auto now = std::chrono::steady_clock::now();
    if (percent == m_percent) return;
    const double stillMs = std::chrono::duration<double, std::milli>(now - m_changedAt).count();
    if (m_percent >= 0 && stillMs > m_longestStillMs) {
      m_longestStillMs = stillMs;
      m_longestStillPercent = m_percent;
    }
    m_percent = percent;
    m_changedAt = now;
  }

  const int m_awaitedPercent;
  CCriticalSection m_lock;
  int m_percent = -1;
  std::chrono::steady_clock::time_point m_changedAt;
  double m_longestStillMs = 0;
  int m_longestStillPercent = 0;
};

int StartScan(ILocalDataMgr* manager, ICSScanHandler* handler) {
  const wchar_t* roots[] = {_wgetenv(L"SCAN_ROOT")};
  return manager->StartScan(handler, roots, 1, 1, 0);
}

}  // namespace

TEST(ScanBench, Scan) {
  if (_wgetenv(L"SCAN_CANCEL")) GTEST_SKIP();
  const UniqueDataMgr manager(DataManager::Create());

  SIZE_T peak = 0;
  const UniqueHandle ended = CreateManualResetEvent();
  const UniqueHandle sampler = StartThread([&] {
    do {
      PROCESS_MEMORY_COUNTERS memory = {};
      GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
      peak = std::max(peak, memory.WorkingSetSize);
    } while (WaitForSingleObject(ended.get(), 20) == WAIT_TIMEOUT);
  });

  Watcher watcher;
  const double ms = MeasureMs(1, [&] {
    ASSERT_EQ(StartScan(manager.get(), &watcher), kTaskAccepted);
    WaitForSingleObject(watcher.ended.get(), INFINITE);
  });
  SetEvent(ended.get());
  WaitForSingleObject(sampler.get(), INFINITE);

  EXPECT_EQ(watcher.result.error, 0);
  const auto [stillMs, stillPercent] = watcher.GetLongestStill();
  std::printf("scan %f %f %d %f %d\n", ms, peak / 1048576.0, watcher.result.count, stillMs,
              stillPercent);
}

// As the page cancels: the cancel, then the stop, which returns once the scan has ended.
TEST(ScanBench, CancelInEachPhase) {
  if (!_wgetenv(L"SCAN_CANCEL")) GTEST_SKIP();
  const UniqueDataMgr manager(DataManager::Create());
  const int listed = manager->QueryFileCount(nullptr);

  const struct {
    const char* phase;
    int percent;
  } phases[] = {{"count", 0}, {"read", 45}, {"store", kStorePercent}};
  for (const auto& [phase, percent] : phases) {
    Watcher watcher(percent);
    ASSERT_EQ(StartScan(manager.get(), &watcher), kTaskAccepted);
    if (percent > 0) WaitForSingleObject(watcher.reached.get(), INFINITE);
    int filesInAll = 0;
    manager->GetScanProgress(nullptr, nullptr, &filesInAll);
    EXPECT_EQ(filesInAll == 0, percent == 0) << phase;

    const double ms = MeasureMs(1, [&] {
      EXPECT_EQ(manager->CancelScan(), kTaskAccepted) << phase;
      manager->Stop();
    });
    EXPECT_EQ(manager->GetTaskState(), kTaskIdle) << phase;
    EXPECT_EQ(WaitForSingleObject(watcher.ended.get(), 0), WAIT_TIMEOUT) << phase;
    EXPECT_EQ(manager->QueryFileCount(nullptr), listed) << phase;
    std::printf("cancel %s %f\n", phase, ms);
  }
}
