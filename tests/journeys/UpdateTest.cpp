#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/FamilyPrograms.h"
#include "host/Messages.h"
#include "mainwnd/FCTrayIcon.h"
#include "sdk/HostSetting.h"
#include "sdk/UpdateAgent.h"
#include "tests/support/BusEndpoint.h"
#include "tests/support/Journey.h"
#include "update/dialog/UpdateDlg.h"

namespace {

// The installed program, signed in, with servicectl as its update agent.
class UpdateJourney : public testing::Test {
 protected:
  void Start() {
    m_marvolt.emplace();
    m_main = m_marvolt->SignIn();
  }

  void TearDown() override { EXPECT_EQ(m_marvolt->Exit(), 1); }

  void StartAgent(const CString& answers) {
    m_agent.emplace(L"agent answer " + answers);
    ASSERT_TRUE(m_agent->IsListening());
  }

  // The animations have no id, but lie where the button does.
  POINT GetButtonPoint() const { return GetElement(m_main, kUpdateButton).Center(); }

  void OpenDialog() {
    ClickAt(m_main, GetButtonPoint());
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(m_dialog = FindWindowW(kUpdateDialogClass, nullptr)); }));
  }

  void PutDialogAway(int button = kBottomButton) {
    ClickElement(m_dialog, button);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(m_dialog); }));
  }

  [[nodiscard]] bool DialogShows(int id) const {
    return WaitUntil([&] { return GetElement(m_dialog, id).exposed; });
  }
  [[nodiscard]] static bool Says(HWND window, const CString& text) {
    return WaitUntil([&] { return ShowsText(window, text); });
  }
  // The pointer moves each time: the display may put it back where a window has just gone.
  [[nodiscard]] bool TipsSay(const CString& text) const {
    return WaitUntil(
        [&] {
          MovePointer(m_main, GetButtonPoint());
          return ShowsText(m_main, text);
        },
        kPatienceMs / 2);
  }

  // Tells the pages' pictures apart: the colours along a line through their heading.
  std::vector<COLORREF> ReadHeading(const CString& screenshot) const {
    SaveScreenshot(m_dialog, screenshot);
    std::vector<COLORREF> colors;
    for (int x = 170; x < 310; x += 2)
      colors.push_back(GetScreenPixel(m_dialog, {x, 162}));
    return colors;
  }

  std::optional<Marvolt> m_marvolt;
  std::optional<ServiceCtlProcess> m_agent;
  HWND m_main = nullptr;
  HWND m_dialog = nullptr;
};

TEST_F(UpdateJourney, WithoutAnAgentAnUpdateFailsUntilARetryFindsOne) {
  Start();
  EXPECT_TRUE(TipsSay(L"未连接控制中心："));
  SaveScreenshot(m_main, L"status-not-connected");

  OpenDialog();
  ASSERT_TRUE(DialogShows(kErrorImage));
  EXPECT_FALSE(ShowsText(m_main, L"未连接控制中心："));
  EXPECT_TRUE(Says(m_dialog, L"策略更新时间：查询失败"));
  ClickElement(m_dialog, kPolicyButton);
  EXPECT_TRUE(Says(m_dialog, L"策略更新时间：更新失败"));

  StartAgent(L"updated");
  ClickElement(m_dialog, kRetryButton);
  EXPECT_TRUE(DialogShows(kResultImage));
  EXPECT_TRUE(Says(m_dialog, L"完成"));
  EXPECT_EQ(m_agent->Wait(), 0);
}

// Hidden behind the lock, the dialog can be neither shown nor used by another program.
TEST_F(UpdateJourney, BehindTheLockAPostedClickUpdatesNoPolicy) {
  AddAccount(L"operator", kRoleAlarms);
  m_marvolt.emplace();
  m_main = m_marvolt->SignIn(L"operator");
  OpenDialog();
  ASSERT_TRUE(Says(m_dialog, L"策略更新时间：查询失败"));
  const POINT button = GetElement(m_dialog, kPolicyButton).Center();
  ServiceCtl(L"user delete operator");
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(m_dialog); }));
  m_marvolt->WaitForWindow(kLoginTitle);

  SetWindowLongW(m_dialog, GWL_STYLE, GetWindowLongW(m_dialog, GWL_STYLE) | WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(m_dialog));
  PostMessageW(m_dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
  PostMessageW(m_dialog, WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
  m_marvolt->SignIn();
  OpenDialog();
  EXPECT_TRUE(Says(m_dialog, L"策略更新时间：查询失败"));
}

TEST_F(UpdateJourney, EachAnswerHasAPageOfItsOwn) {
  const struct {
    const wchar_t* answer;
    int picture;
    const wchar_t* button;
    bool retry;
  } cases[] = {
      {L"updated", kResultImage, L"完成", false},
      {L"nothing-new", kResultImage, L"完成", false},
      {L"policies-busy", kErrorImage, L"关闭", false},
      {L"failed", kErrorImage, L"关闭", true},
      {L"no-server", kErrorImage, L"关闭", true},
      {L"no-internet", kErrorImage, L"关闭", true},
  };
  Start();
  StartAgent(L"updated nothing-new policies-busy failed no-server no-internet");
  std::set<std::vector<COLORREF>> headings;
  for (const auto& row : cases) {
    SCOPED_TRACE(ToUtf8(row.answer));
    OpenDialog();
    ASSERT_TRUE(DialogShows(row.picture));
    EXPECT_TRUE(Says(m_dialog, row.button));
    EXPECT_EQ(GetElement(m_dialog, kRetryButton).exposed, row.retry);
    EXPECT_TRUE(headings.insert(ReadHeading(L"update-" + CString(row.answer))).second);
    PutDialogAway(row.retry ? SC_CLOSE : kBottomButton);
  }
  EXPECT_EQ(m_agent->Wait(), 0);
}

TEST_F(UpdateJourney, AnUpdateGoesOnInTheBackgroundAndAnnouncesItsEnd) {
  Start();
  StartAgent(L"silence");
  OpenDialog();
  ASSERT_TRUE(DialogShows(kCheckingImage));
  SaveScreenshot(m_dialog, L"update-checking");
  EXPECT_EQ(m_agent->Wait(), 0);

  ServiceCtl(L"agent tell first-half");
  ASSERT_TRUE(Says(m_dialog, L"5%"));
  SaveScreenshot(m_dialog, L"update-progress");
  PutDialogAway();
  EXPECT_TRUE(TipsSay(L"正在升级程序 5%"));
  SaveScreenshot(m_main, L"status-updating");

  ServiceCtl(L"agent tell second-half");
  EXPECT_TRUE(Says(m_main, L"升级完成"));
  EXPECT_FALSE(IsWindowVisible(m_dialog));
  SaveScreenshot(m_main, L"status-result");

  // There is no agent any more, so a new request would end on the error page.
  OpenDialog();
  EXPECT_TRUE(DialogShows(kResultImage));
  EXPECT_FALSE(ShowsText(m_main, L"升级完成"));
}

// The dialog was the last window in use when another program came in front, and was put away
// after that. A second start brings the main window forward, not the hidden dialog.
TEST_F(UpdateJourney, ASecondStartAfterTheDialogWasPutAwayBringsTheMainWindow) {
  Start();
  OpenDialog();
  ASSERT_TRUE(DialogShows(kErrorImage));
  const Unique<HWND, &DestroyWindow> other(CreateWindowExW(0, L"STATIC", L"another program",
                                                           WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                                           nullptr, nullptr, nullptr, nullptr));
  SetForegroundWindow(other.get());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.get(); }));
  PostMessageW(m_dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(m_dialog); }));

  Forward(L"");
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_main; }));
}

// The dialog waits for nothing of the main window, which a second start brings to the front.
TEST_F(UpdateJourney, ASecondStartBringsTheMainWindowPastTheOpenDialog) {
  Start();
  OpenDialog();
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_dialog; }));
  Forward(L"");
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_main; }));
  EXPECT_TRUE(IsWindowVisible(m_dialog));
}

// A point on the screen, kept a little inside `inside` and away from every window of `outside`.
std::optional<POINT> FindPoint(RECT inside, std::initializer_list<HWND> outside) {
  constexpr int kStep = 12;
  InflateRect(&inside, -kStep, -kStep);
  for (LONG y = inside.top; y < inside.bottom; y += kStep) {
    for (LONG x = inside.left; x < inside.right; x += kStep) {
      if (std::ranges::none_of(outside, [&](HWND window) {
            RECT area{};
            GetWindowRect(window, &area);
            InflateRect(&area, kStep, kStep);
            return PtInRect(&area, {x, y});
          }))
        return POINT{x, y};
    }
  }
  return std::nullopt;
}

// What the screen shows around `point` once it has stopped changing.
std::vector<COLORREF> SettledPixels(POINT point) {
  const RECT area{point.x - 6, point.y - 6, point.x + 6, point.y + 6};
  std::vector<COLORREF> last, now;
  EXPECT_TRUE(WaitUntil([&] {
    last = std::exchange(now, GetScreenPixels(GetDesktopWindow(), area));
    return now == last;
  }));
  return now;
}

bool ShowsAgain(POINT point, const std::vector<COLORREF>& pixels) {
  const RECT area{point.x - 6, point.y - 6, point.x + 6, point.y + 6};
  return WaitUntil([&] { return GetScreenPixels(GetDesktopWindow(), area) == pixels; });
}

// The open dialog stands in front of the library manager, which the main window waits for. Put
// away and restored, the main window lay over the manager on the screen, with the pointer far
// away too; and the pointer passing over it there brought the main window in front of the manager
// in the system's order, while the dialog, still in front, was taken for the one that it waited
// for.
TEST_F(UpdateJourney, RestoredItKeepsTheLibraryManagerInFrontWithTheDialogOpen) {
  Start();
  OpenDialog();
  Forward(L"/OpenWhiteListManage");
  const HWND manager = m_marvolt->WaitForWindow(L"白名单库管理");
  SetForegroundWindow(m_dialog);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_dialog; }));
  ASSERT_TRUE(WaitUntil([&] {
    return AreInOrder(m_marvolt->GetId(), {m_dialog, manager, m_main});
  }));

  // Where the main window covers the manager and the dialog does not, and where only the main
  // window is; and the pointer away from both, since over the main window it would tell it.
  RECT managerRect{}, mainRect{};
  GetWindowRect(manager, &managerRect);
  GetWindowRect(m_main, &mainRect);
  RECT covered{};
  IntersectRect(&covered, &managerRect, &mainRect);
  const std::optional<POINT> underMain = FindPoint(covered, {m_dialog});
  const std::optional<POINT> mainAlone = FindPoint(mainRect, {manager, m_dialog});
  ASSERT_TRUE(underMain && mainAlone);
  constexpr POINT kAway{1, 1};
  ASSERT_FALSE(PtInRect(&mainRect, kAway));
  MovePointer(GetDesktopWindow(), kAway);
  const std::vector<COLORREF> managerShown = SettledPixels(*underMain);
  const std::vector<COLORREF> mainShown = SettledPixels(*mainAlone);

  const HWND icon = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"from the notification area",
       [&] {
         ShowWindow(m_main, SW_HIDE);
         PostMessageW(icon, UM_TRAYICON_CALLBACK, 0, WM_LBUTTONDOWN);
       }},
      {"by another program", [&] { ShowWindow(m_main, SW_RESTORE); }},
  };
  for (const auto& [way, restore] : ways) {
    MovePointer(GetDesktopWindow(), kAway);
    ShowWindow(m_main, SW_MINIMIZE);
    restore();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(m_main) && !IsIconic(m_main); })) << way;
    ASSERT_TRUE(ShowsAgain(*mainAlone, mainShown)) << way;
    EXPECT_TRUE(ShowsAgain(*underMain, managerShown)) << way;
    // The pointer moves each time: the display may show the restored window there only later.
    LONG wiggle = 0;
    EXPECT_TRUE(WaitUntil([&] {
      MovePointer(GetDesktopWindow(), {underMain->x + (wiggle ^= 1), underMain->y});
      return AreInOrder(m_marvolt->GetId(), {m_dialog, manager, m_main});
    })) << way;
    EXPECT_TRUE(IsWindowVisible(m_dialog)) << way;
  }
}

TEST_F(UpdateJourney, TheGameModeRefusesAnUpdateButNotARetry) {
  Start();
  ServiceCtl(L"game-mode on");
  ClickElement(m_main, kUpdateButton);
  EXPECT_EQ(AnswerMessageBox(), L"当前处于游戏模式，已暂停升级。请退出游戏模式后再试。");
  EXPECT_FALSE(FindWindowW(kUpdateDialogClass, nullptr));

  ServiceCtl(L"game-mode off");
  OpenDialog();
  ASSERT_TRUE(DialogShows(kRetryButton));
  ServiceCtl(L"game-mode on");
  StartAgent(L"nothing-new");
  ClickElement(m_dialog, kRetryButton);
  EXPECT_TRUE(DialogShows(kResultImage));
  ServiceCtl(L"game-mode off");
}

TEST_F(UpdateJourney, AConnectedHostShowsItsServerAndUpdatesItsPolicies) {
  const ScopedFile modules(Installed(L"ZizAvazoz\\Modularize\\module_config.ini"),
                           "[module_state]\nbrov_av=1\nleakfix=1\n[leaklib]\nver=2.4.1\n");
  ServiceCtl(L"connection on 10.20.30.40:8443");
  Start();
  EXPECT_TRUE(TipsSay(L"已连接控制中心：10.20.30.40"));
  SaveScreenshot(m_main, L"status-connected");

  StartAgent(L"nothing-new policies-updated policies-failed");
  OpenDialog();
  ASSERT_TRUE(DialogShows(kResultImage));
  EXPECT_TRUE(ShowsText(m_dialog, L"病毒库日期：2015-05-15"));
  EXPECT_TRUE(ShowsText(m_dialog, L"漏洞库版本：2.4.1"));

  // Well within the minute after which the poll would have come anyway.
  ClickElement(m_dialog, kPolicyButton);
  EXPECT_TRUE(
      WaitUntil([&] { return GetElement(m_dialog, kPolicyLine).text.Find(L"：20") > 0; }, 30000));
  SaveScreenshot(m_dialog, L"update-policies");

  ClickElement(m_dialog, kPolicyButton);
  EXPECT_TRUE(Says(m_dialog, L"策略更新时间：更新失败"));
}

TEST_F(UpdateJourney, ExitsWhileTheBusAndThePollAreBusy) {
  BusEndpoint agent(UPDATE_AGENT_ENDPOINT, {UPDMSG_BEGIN_UPDATE, UPDMSG_POLICY_UPDATE});
  Start();
  OpenDialog();
  // The first poll changes the line, and so moves the button.
  ASSERT_TRUE(WaitUntil([&] { return !ShowsText(m_dialog, L"策略更新时间：更新失败"); }));
  ClickElement(m_dialog, kPolicyButton);
  ASSERT_TRUE(Says(m_dialog, L"正在更新…"));

  // The heartbeat wakes the poll, and the flood keeps a callback waiting for the UI thread.
  const std::string report = R"({"src":"quilnetagent","data":{"result":"1"}})";
  agent.SendAndWait(UPDATE_UI_ENDPOINT, UPDMSG_HEARTBEAT, report);
  const auto flood = [&] {
    while (agent.Send(UPDATE_UI_ENDPOINT, UPDMSG_UPDATE_BEGUN, report)) {
      if (m_marvolt->HasEnded()) break;
    }
  };
  flood();
  ASSERT_TRUE(DialogShows(kProgressBar));
  PostMessageW(m_main, GetTrayExitMessage(), 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return flood(), m_marvolt->HasEnded(); }));
}

}  // namespace
