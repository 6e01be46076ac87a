// Driven by ScanBench.sh: scans the folder in SCAN_ROOT and prints what that cost.
#include <windows.h>

#include <psapi.h>

#include "bench/Bench.h"
#include "platform/window/Thread.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"

using namespace localdata;

TEST(ScanBench, Scan) {
  const wchar_t* roots[] = {_wgetenv(L"SCAN_ROOT")};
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

  TaskResult result = {};
  const double ms = MeasureMs(1, [&] {
    result = RunTask([&](auto* handler) { return manager->StartScan(handler, roots, 1, 1, 0); });
  });
  SetEvent(ended.get());
  WaitForSingleObject(sampler.get(), INFINITE);

  EXPECT_EQ(result.error, 0);
  std::printf("scan %f %f %d\n", ms, peak / 1048576.0, result.count);
}
