// The decisions of the update dialog, without its window.
#include "tests/support/Test.h"
#include "update/StatusBar.h"
#include "update/dialog/PolicyStatus.h"
#include "update/dialog/UpdateFlow.h"
#include "update/version/VersionText.h"

namespace {

using enum UpdateState;

// The fixture is itself the view that the flow reports to. Each override only stores what it is
// given, so a test drives the flow and then reads the fields. Percents and announcements are kept
// as lists, because their number and order matter; of everything else the last value counts.
class UpdateFlowTest : public testing::Test, public UpdateFlow::IView {
 protected:
  void SetUp() override { flow.SetState(kChecking); }

  void ShowPage(UpdateState state) override { page = state; }
  void SetButtonText(const wchar_t* key) override { button = key; }
  void SetPercent(int percent) override { percents.push_back(percent); }
  void SetError(int code) override { error = code; }
  void StartTimeout(UINT ms) override { timeoutMs = ms; }
  // Zero stands for no running timeout, which lets a test tell a stopped timeout from one that was
  // never restarted.
  void StopTimeout() override { timeoutMs = 0; }
  void SetStatusBarState(int state) override { statusBar = state; }
  void ShowPercentInTips(int percent) override { tipsPercent = percent; }
  void AnnounceResult(int code) override { announced.push_back(code); }

  // Constructed before the fields below, whose initialisers would overwrite anything reported that
  // early. The first reports that count come from SetUp.
  UpdateFlow flow{*this};
  UpdateState page = kGameMode;
  CString button;
  std::vector<int> percents;
  std::vector<int> announced;
  int error = -1;
  int statusBar = -1;
  int tipsPercent = -1;
  UINT timeoutMs = 0;
};

TEST_F(UpdateFlowTest, EachModuleShowsThePercentFromBeforeIt) {
  // The expected values fit a whole-number step of 100 / modules on top of 5, capped at 100. Two
  // modules step by 50: 5, 55, then 105 cut to 100. No modules step by 10, and 101 modules by 0,
  // so the percent stays at 5.
  const std::pair<int, std::vector<int>> cases[] = {
      {2, {5, 55, 100, 100}}, {0, {5, 15, 25}}, {101, {5, 5}}};
  for (const auto& [modules, expected] : cases) {
    percents.clear();
    flow.OnUpdateBegin(modules);
    EXPECT_EQ(std::tuple(page, statusBar, tipsPercent, button),
              std::tuple(kProgress, kStatusUpdating, 5, CString(L"IDS_UPDATE_SLIENT")));
    while (percents.size() < expected.size()) {
      // Taking the timeout away before each module shows that the begin and each module start the
      // half hour anew, rather than leave an old one running. The loop ends only because every
      // module reports a percent, even one beyond the announced number.
      EXPECT_EQ(std::exchange(timeoutMs, 0), 30 * 60000u);
      flow.OnUpdateModule();
    }
    EXPECT_EQ(percents, expected);
    EXPECT_EQ(tipsPercent, expected.back());
    EXPECT_FALSE(flow.IsOver());
  }
}

TEST_F(UpdateFlowTest, EndsOnThePageOfItsResult) {
  const std::tuple<int, UpdateState, CString> cases[] = {
      {1, kResult, L"IDS_UPDATE_COMPLETE"}, {2, kNoNewVersion, L"IDS_UPDATE_COMPLETE"},
      {0, kError, L"IDS_UPDATE_CLOSE"},     {5, kError, L"IDS_UPDATE_CLOSE"},
      {-7, kError, L"IDS_UPDATE_CLOSE"},
  };
  for (const auto& [code, expectedPage, expectedButton] : cases) {
    flow.Reset();
    flow.OnUpdateBegin(1);
    flow.OnUpdateFinished(code);
    EXPECT_EQ(std::tuple(page, button, timeoutMs, statusBar, announced.back()),
              std::tuple(expectedPage, expectedButton, 0u, kStatusIdle, code));
    // The error is set for failing codes alone. Each code differs from those before it, so a value
    // left by an earlier case cannot pass for a new one.
    EXPECT_EQ(error == code, expectedPage == kError);
    EXPECT_TRUE(flow.IsOver());
  }
}

// The results arrive while the flow is still checking, with no begin before them. The third is
// dropped altogether: it neither changes the page nor is announced, hence two announcements for
// three calls.
TEST_F(UpdateFlowTest, ALateSuccessReplacesAnErrorButNothingReplacesASuccess) {
  flow.OnUpdateFinished(kUpdateFailed);
  flow.OnUpdateFinished(kUpdateDone);
  flow.OnUpdateFinished(kUpdateFailed);
  EXPECT_EQ(page, kResult);
  EXPECT_EQ(announced, (std::vector{0, 1}));
}

TEST_F(UpdateFlowTest, AnUpdateThatBeginsAfterAResultEndsToo) {
  flow.OnUpdateFinished(kUpdateNothingNew);
  flow.OnUpdateBegin(1);
  flow.OnUpdateFinished(kUpdateDone);
  EXPECT_EQ(page, kResult);
}

TEST_F(UpdateFlowTest, ARetryHasTheTimeoutOfAFirstRequest) {
  EXPECT_EQ(timeoutMs, 2 * 60000u);
  flow.OnUpdateFinished(kUpdateFailed);
  flow.SetState(kChecking);
  // The failure has stopped the first timeout, so this value can only come from a new start.
  EXPECT_EQ(timeoutMs, 2 * 60000u);
  EXPECT_FALSE(flow.IsOver());
}

// A module that comes after the result moves no percent, but it can still start a timeout. That is
// why the timeout is checked after Reset and not before.
TEST_F(UpdateFlowTest, NoTimeoutOutlivesTheClosingOfAFinalPage) {
  flow.OnUpdateFinished(kUpdateFailed);
  flow.OnUpdateModule();
  EXPECT_TRUE(percents.empty());
  flow.Reset();
  EXPECT_EQ(timeoutMs, 0u);
}

// A key, where there is one, takes precedence over the time.
CString Shown(const PolicyStatus& status) {
  const auto [time, key] = status.GetValue();
  return key ? CString(key) : time;
}

TEST(PolicyStatus, ShowsOnlyARealTime) {
  // A line end after the digits is tolerated. Text that is not wholly a number counts as a failed
  // query, while an empty, negative or overflowing value counts as a failed update.
  const std::pair<const wchar_t*, CString> cases[] = {
      {L"1700000000", FormatLocalDateTime(1700000000)},
      {L"1700000000\r\n", FormatLocalDateTime(1700000000)},
      {L"never", L"IDS_POLICY_QUERY_FAIL"},
      {L"2024-01-01", L"IDS_POLICY_QUERY_FAIL"},
      {L"-1", L"IDS_POLICY_UPDATE_FAIL"},
      {L"99999999999999999999", L"IDS_POLICY_UPDATE_FAIL"},
      {L"", L"IDS_POLICY_UPDATE_FAIL"},
  };
  for (const auto& [text, expected] : cases) {
    PolicyStatus status;
    EXPECT_TRUE(status.Set(PolicyUpdateState::kQueried, text));
    // Setting the same thing again answers false, as nothing new is to be shown.
    EXPECT_FALSE(status.Set(PolicyUpdateState::kQueried, text));
    EXPECT_EQ(Shown(status), expected) << CString(text);
  }
}

TEST(PolicyStatus, AFailedUpdateStaysUntilOneSucceeds) {
  PolicyStatus status;
  status.Set(PolicyUpdateState::kUpdateFailed, L"");
  EXPECT_FALSE(status.Set(PolicyUpdateState::kQueryFailed, L""));
  EXPECT_EQ(Shown(status), L"IDS_POLICY_UPDATE_FAIL");

  // Until this call a failed query is refused and leaves the failed update on show; after it the
  // same query failure is accepted.
  status.SetUpdated();
  EXPECT_TRUE(status.Set(PolicyUpdateState::kQueryFailed, L""));
  EXPECT_EQ(Shown(status), L"IDS_POLICY_QUERY_FAIL");
}

}  // namespace
