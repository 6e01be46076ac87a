// How long the sign-in holds its answer back from someone who guesses.
#pragma once

#include <windows.h>

// The first wrong tries in a row are answered at once; each one after them waits, twice as long as
// the one before, up to a limit.
constexpr int kFreeWrongSignIns = 5;
constexpr UINT kFirstSignInDelayMs = 1000;
constexpr UINT kLongestSignInDelayMs = 30000;

// For the try that follows that many wrong ones in a row.
constexpr UINT GetSignInDelayMs(int wrongInARow) {
  if (wrongInARow < kFreeWrongSignIns) return 0;
  UINT delay = kFirstSignInDelayMs;
  for (int doubled = kFreeWrongSignIns; doubled < wrongInARow && delay < kLongestSignInDelayMs;
       ++doubled) {
    delay *= 2;
  }
  return delay < kLongestSignInDelayMs ? delay : kLongestSignInDelayMs;
}
