#include <chrono>

#include "bench/Bench.h"
#include "tests/support/Journey.h"

namespace {

constexpr int kLoginButton = 10907;
constexpr int kRuns = 7;
constexpr int kGiveUpSeconds = 15;

// Its visible window with that title, once nothing of it is left to paint; null when it never is.
HWND WaitUntilPainted(const ChildProcess& process, const CString& title, bool drawnByEngine) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kGiveUpSeconds);
  HWND window = nullptr;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (!window) {
      for (const HWND candidate : ListWindowsOf(process.GetId())) {
        wchar_t text[64] = {};
        GetWindowTextW(candidate, text, 64);
        if (title == text && IsWindowVisible(candidate)) window = candidate;
      }
    }
    RECT pending;
    if (window && (!drawnByEngine || GetElement(window, kLoginButton).exposed) &&
        !GetUpdateRect(window, &pending, FALSE)) {
      return window;
    }
    Sleep(1);
  }
  RECT pending{};
  std::printf("not painted: window %p, visible %d, content %d, pending %d\n",
              static_cast<void*>(window), window && IsWindowVisible(window),
              window && GetElement(window, kLoginButton).exposed,
              window && GetUpdateRect(window, &pending, FALSE));
  return nullptr;
}

// The median of the times that `start` reports; a failed start counts as endless.
template <class Start>
double MeasureLaunchMs(Start&& start) {
  std::vector<double> times;
  for (int run = 0; run <= kRuns; ++run) {  // The first only warms up.
    const double ms = start();
    if (run > 0) times.push_back(ms >= 0 ? ms : 1e9);
  }
  std::ranges::sort(times);
  return times[times.size() / 2];
}

double Since(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

TEST(SignInBench, TheSignInDialogPaintsNearlyAsSoonAsABareOne) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const CString bare = CombinePath(GetParentPath(self), L"BareDialog.exe");

  const double reference = MeasureLaunchMs([&] {
    const auto begin = std::chrono::steady_clock::now();
    ChildProcess program(bare, L"");
    const HWND window = WaitUntilPainted(program, L"Bare", false);
    const double ms = window ? Since(begin) : -1;
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(), 0);
    return ms;
  });
  const double measured = MeasureLaunchMs([&] {
    const auto begin = std::chrono::steady_clock::now();
    Marvolt marvolt;
    const HWND window = WaitUntilPainted(marvolt, kLoginTitle, true);
    const double ms = window ? Since(begin) : -1;
    EXPECT_EQ(marvolt.Exit(), 0);
    return ms;
  });
  ReportRatio("Launch to a painted sign-in dialog / to a bare painted dialog", measured, reference,
              1.5);
}

}  // namespace
