#include <chrono>

#include "bench/Bench.h"
#include "tests/support/Journey.h"

namespace {

constexpr int kLoginButton = 10907;
// Single launches swing by half their time on a busy machine; the two programs take turns, so that
// a slow spell slows both alike, and the medians of many turns are compared.
constexpr int kRounds = 21;
constexpr int kGiveUpSeconds = 15;
constexpr double kNeverMs = 1e9;  // A launch that never paints.

// Both paint the same empty dialog; the second first starts the platform as the product's start-up
// does, with the launcher's manifest and the same common-control classes.
constexpr wchar_t kBareDialog[] = L"BareDialog.exe";
constexpr wchar_t kManifestDialog[] = L"ManifestDialog.exe";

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

// Also prints the quartiles, to show how steady the figure is.
double Median(std::vector<double> times, const char* what) {
  std::ranges::sort(times);
  const size_t quarter = times.size() / 4;
  std::printf("%s: quartiles %.1f, %.1f, %.1f ms\n", what, times[quarter], times[times.size() / 2],
              times[times.size() - 1 - quarter]);
  return times[times.size() / 2];
}

double Since(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

TEST(SignInBench, TheSignInDialogPaintsNearlyAsSoonAsABareOne) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const auto launchBare = [&](const wchar_t* program) {
    const auto begin = std::chrono::steady_clock::now();
    ChildProcess bare(CombinePath(GetParentPath(self), program), L"");
    const HWND window = WaitUntilPainted(bare, L"Bare", false);
    const double ms = window ? Since(begin) : kNeverMs;
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(bare.Wait(), 0);
    return ms;
  };
  const auto launchOurs = [&] {
    const auto begin = std::chrono::steady_clock::now();
    Marvolt marvolt;
    const HWND window = WaitUntilPainted(marvolt, kLoginTitle, true);
    const double ms = window ? Since(begin) : kNeverMs;
    EXPECT_EQ(marvolt.Exit(), 0);
    return ms;
  };

  // The first turn only warms the prefix up.
  launchBare(kBareDialog);
  launchBare(kManifestDialog);
  launchOurs();
  std::vector<double> bareMs, platformMs, oursMs;
  for (int round = 0; round < kRounds; ++round) {
    bareMs.push_back(launchBare(kBareDialog));
    platformMs.push_back(launchBare(kManifestDialog));
    oursMs.push_back(launchOurs());
  }
  const double ours = Median(oursMs, "ours");
  ReportRatio("Launch to a painted sign-in dialog / to a bare one, same platform", ours,
              Median(platformMs, "bare with the platform"), 1.5);
  // For information: the start of the common controls is Wine's, and beyond the program's reach.
  ReportRatio("Launch to a painted sign-in dialog / to a bare painted dialog", ours,
              Median(bareMs, "bare"), kNoBound);
}

}  // namespace
