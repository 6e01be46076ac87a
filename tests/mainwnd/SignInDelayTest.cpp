#include "mainwnd/SignInDelay.h"

#include "tests/support/Test.h"

namespace {

TEST(SignInDelay, DoublesFromTheSixthTryInARowUpToHalfAMinute) {
  const std::pair<int, UINT> cases[] = {
      {0, 0},     {4, 0},      {5, 1000},   {6, 2000},    {7, 4000},        {8, 8000},
      {9, 16000}, {10, 30000}, {11, 30000}, {200, 30000}, {INT_MAX, 30000},
  };
  for (const auto& [wrongInARow, delayMs] : cases) {
    EXPECT_EQ(GetSignInDelayMs(wrongInARow), delayMs) << wrongInARow;
  }
}

}  // namespace
