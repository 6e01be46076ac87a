// The update dialog and the update button in the real main window, within this process, against
// an agent that answers only when told to, and with every wait of the update cut short.
#include <ranges>

#include "mainwnd/status/StatusBarPanel.h"
#include "sdk/UpdateAgent.h"
#include "tests/support/BusEndpoint.h"
#include "tests/support/Input.h"
#include "tests/support/Journey.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Toolkit.h"
#include "update/UpdateResMgr.h"
#include "update/button/BaseTipsWnd.h"
#include "update/button/UpdateButtonCtrl.h"
#include "update/dialog/UpdateDlg.h"

namespace {

constexpr int kPolicyMark = 1211;
constexpr int kBalloonText = 8066;
constexpr int kTipsText = 1087;
constexpr UINT kStoppedForMs = 10000;
constexpr UINT kPolicyTimeoutMs = 60000;

// The long timers of the update, which a test has run out when it is ready for them: the dialog's
// time-outs, which the dispatcher runs, and the ten seconds for which the agent's client holds a
// stopped update as stopped, which the timer manager runs.
struct LongTimer {
  UINT ms;
  HWND window;
  UINT_PTR id;
  TIMERPROC proc;
};
std::vector<LongTimer> g_longTimers;

UINT_PTR WINAPI NoteSetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
  id = ScopedImport<decltype(NoteSetTimer)>::real(window, id, ms, proc);
  if (id && proc && ms >= 10000) g_longTimers.push_back({ms, window, id, proc});
  return id;
}

BOOL WINAPI NoteKillTimer(HWND window, UINT_PTR id) {
  std::erase_if(g_longTimers,
                [&](const LongTimer& timer) { return timer.window == window && timer.id == id; });
  return ScopedImport<decltype(NoteKillTimer)>::real(window, id);
}

HMODULE GetModuleOf(TIMERPROC proc) {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<const wchar_t*>(reinterpret_cast<UINT_PTR>(proc)), &module);
  return module;
}

// Has the last timer of that length that the module runs tick, as the system would; false when
// none runs.
bool RunOut(UINT ms, HMODULE module) {
  const auto found = std::ranges::find_if(
      g_longTimers | std::views::reverse,
      [&](const auto& timer) { return timer.ms == ms && GetModuleOf(timer.proc) == module; });
  if (found == g_longTimers.rend()) return false;
  const LongTimer timer = *found;
  timer.proc(timer.window, WM_TIMER, timer.id, GetTickCount());
  return true;
}

std::string FromUpdater(const std::string& members) {
  return R"({"src":"QuilModularize.dll",)" + members + "}";
}

class UpdateDialog : public MainWindowFixture {
 protected:
  static CUpdateDlg& Dialog() { return *CUpdateDlg::GetInstance(); }
  static UpdateButtonCtrl& Button() { return *UpdateButtonCtrl::GetInstance(); }

  bool IsShown(int id) const { return GetElement(*m_main, id).exposed; }
  [[nodiscard]] static bool DialogShows(int id) {
    return WaitUntil([&] { return GetElement(Dialog(), id).exposed; });
  }

  void OpenDialog() {
    ClickElement(*m_main, kUpdateButtonId);
    ASSERT_TRUE(WaitUntil([] { return Dialog().IsVisible(); }));
  }

  // From the agent, which waits until the program has taken it, not until it has acted on it.
  void Tell(UINT type, const std::string& body) {
    ASSERT_EQ(m_agent.SendAndWait(UPDATE_UI_ENDPOINT, type, body), kMsgDelivered);
  }

  size_t CountRequests(UINT type) {
    return std::ranges::count(m_agent.GetReceived(), type, &BusEndpoint::Message::first);
  }

  [[nodiscard]] static bool RunOutInDialog(UINT ms) {
    return RunOut(ms, GetModuleHandleW(kEngineModule));
  }
  // The agent's client lets go of the stopped update.
  [[nodiscard]] bool RunOutStop() const {
    return RunOut(kStoppedForMs, GetModuleHandleW(nullptr)) &&
           GetElementText(Find(kTipsText)).Find(L"100%") >= 0;
  }

  const bool m_engineLoaded = (StartToolkit(), true);  // Before its imports are changed.
  const ScopedImport<decltype(NoteSetTimer)> m_setTimers[2] = {
      {SetTimer, NoteSetTimer, GetModuleHandleW(kEngineModule)}, {SetTimer, NoteSetTimer}};
  const ScopedImport<decltype(NoteKillTimer)> m_killTimers[2] = {
      {KillTimer, NoteKillTimer, GetModuleHandleW(kEngineModule)}, {KillTimer, NoteKillTimer}};
  BusEndpoint m_agent{UPDATE_AGENT_ENDPOINT, {UPDMSG_BEGIN_UPDATE, UPDMSG_POLICY_UPDATE}};
};

TEST_F(UpdateDialog, AnAgentThatDiesHalfWayIsTimedOut) {
  Open();
  OpenDialog();
  Tell(UPDMSG_UPDATE_BEGUN, FromUpdater(R"("module":"a,b")"));
  ASSERT_TRUE(WaitUntil([] { return RunOutInDialog(kModuleTimeoutMs); }));
  EXPECT_TRUE(DialogShows(kRetryButton));
  EXPECT_TRUE(IsShown(kUpdateButtonId));
}

// The end of an update that the user has put away comes in several steps: the result, then the
// agent's client letting the update go. The update button shows the result until it has been seen.
TEST_F(UpdateDialog, AResultInTheBackgroundStaysUntilItIsSeen) {
  const struct {
    const char* way;
    std::function<void()> end;
    const wchar_t* result;
  } cases[] = {
      {"timed out", [] { ASSERT_TRUE(RunOutInDialog(kBeginTimeoutMs)); }, L"升级失败"},
      {"a stray module after a success",
       [this] {
         Tell(UPDMSG_UPDATE_FINISHED, FromUpdater(R"("result":"1","module":"a")"));
         ASSERT_TRUE(WaitUntil([this] { return ShowsText(*m_main, L"升级完成"); }));
         Tell(UPDMSG_MODULE_FINISHED, FromUpdater(R"("module":"a")"));
         ASSERT_TRUE(WaitUntil([] { return RunOutInDialog(kModuleTimeoutMs); }));
       },
       L"升级完成"},
  };
  for (const auto& [way, end, result] : cases) {
    SCOPED_TRACE(way);
    m_main.reset();  // With the dialog, which goes with its owner.
    PumpPendingMessages();
    Open();
    OpenDialog();
    ClickElement(Dialog(), kBottomButton);
    ASSERT_FALSE(Dialog().IsVisible());
    end();
    EXPECT_TRUE(WaitUntil([&] { return ShowsText(*m_main, result); }));
    EXPECT_TRUE(RunOutStop());
    CStatusBarPanel::GetInstance()->SetUpdateState(kStatusIdle);
    EXPECT_EQ(Button().GetState(), UpdateButtonCtrl::kResult);
    EXPECT_TRUE(ShowsText(*m_main, result));

    MovePointer(*m_main, GetElement(*m_main, kUpdateButtonId).Center());
    CStatusBarPanel::GetInstance()->SetUpdateState(kStatusIdle);
    EXPECT_EQ(Button().GetState(), UpdateButtonCtrl::kIdle);
    EXPECT_FALSE(IsShown(kBalloonText));
  }
}

TEST_F(UpdateDialog, APolicyRequestEndsWithTheDialogThatAskedForIt) {
  Open();
  OpenDialog();
  Tell(UPDMSG_UPDATE_FINISHED, FromUpdater(R"("result":"0")"));
  ASSERT_TRUE(DialogShows(kRetryButton));
  ASSERT_TRUE(WaitUntil([] { return ShowsText(Dialog(), L"策略更新时间：查询失败"); }));

  // Closed on its error page, the dialog is reset before the answer comes.
  ClickElement(Dialog(), kPolicyButton);
  ASSERT_TRUE(WaitUntil([&] { return CountRequests(UPDMSG_POLICY_UPDATE) == 1; }));
  SendMessageW(Dialog(), WM_CLOSE, 0, 0);
  Tell(UPDMSG_HEARTBEAT, R"({"src":"quilnetagent","data":{"result":"1"}})");
  EXPECT_FALSE(RunOutInDialog(kPolicyTimeoutMs));
  OpenDialog();
  EXPECT_TRUE(ShowsText(Dialog(), L"策略更新时间：查询失败"));
  EXPECT_TRUE(DialogShows(kPolicyButton));
  EXPECT_FALSE(GetElement(Dialog(), kPolicyMark).visible);

  // Open, it waits for the answer, and then no longer.
  ClickElement(Dialog(), kPolicyButton);
  EXPECT_TRUE(GetElement(Dialog(), kPolicyMark).visible);
  EXPECT_TRUE(RunOutInDialog(kPolicyTimeoutMs));
  EXPECT_TRUE(ShowsText(Dialog(), L"策略更新时间：更新失败"));
  EXPECT_TRUE(DialogShows(kPolicyButton));
}

TEST_F(UpdateDialog, WithoutItsLayoutItShowsNothingAndItsRequestsStillEnd) {
  const ScopedFile damaged(GetUpdateLayoutPath(L"UpdateDlg.xml"), "<Window");
  Open();
  ClickElement(*m_main, kUpdateButtonId);
  ASSERT_TRUE(WaitUntil([&] { return CountRequests(UPDMSG_BEGIN_UPDATE) == 1; }));
  EXPECT_FALSE(Dialog().IsVisible());
  ASSERT_TRUE(RunOutInDialog(kBeginTimeoutMs));
  EXPECT_EQ(Button().GetState(), UpdateButtonCtrl::kResult);
  EXPECT_TRUE(ShowsText(*m_main, L"升级失败"));

  // On the result, which lies where the button does.
  ClickAt(*m_main, GetElement(*m_main, kUpdateButtonId).Center());
  EXPECT_TRUE(WaitUntil([&] { return CountRequests(UPDMSG_BEGIN_UPDATE) == 2; }));
  EXPECT_FALSE(Dialog().IsVisible());
  EXPECT_TRUE(RunOutInDialog(kBeginTimeoutMs));
}

}  // namespace
