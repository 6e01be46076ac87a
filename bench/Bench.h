// A benchmark is a GoogleTest test that reports ratios; scripts/bench collects them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// The median time of `runs` calls, in milliseconds.
template <class Work>
double MeasureMs(int runs, Work&& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::ranges::sort(times);
  return times[times.size() / 2];
}

// The processor time that the process has taken so far, in milliseconds.
inline double GetProcessorMs(HANDLE process) {
  FILETIME unused, kernel, user;
  if (!GetProcessTimes(process, &unused, &unused, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart;
  };
  constexpr double kTicksPerMs = 10000;
  return (ticks(kernel) + ticks(user)) / kTicksPerMs;
}

// The working set of this process, now and at its largest so far.
struct MemoryMb {
  double current;
  double peak;
};

inline MemoryMb GetMemoryMb() {
  constexpr double kMegabyte = 1 << 20;
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return {counters.WorkingSetSize / kMegabyte, counters.PeakWorkingSetSize / kMegabyte};
}

// A ratio that is shown for information only.
constexpr double kNoBound = 0;

// `measured` divided by `reference` is to be at most `bound`.
inline void ReportRatio(const char* what, double measured, double reference, double bound,
                        const char* unit = "ms") {
  std::printf("ratio\t%s\t%f\t%f\t%s\t%f\n", what, measured, reference, unit, bound);
}
