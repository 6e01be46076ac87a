// A benchmark is a GoogleTest test that reports ratios; scripts/bench collects them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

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

// `measured` divided by `reference` is to be at most `bound`.
inline void ReportRatio(const char* what, double measured, double reference, double bound,
                        const char* unit = "ms") {
  std::printf("ratio\t%s\t%f\t%f\t%s\t%f\n", what, measured, reference, unit, bound);
}
