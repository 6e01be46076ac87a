// Another program on the desktop tries to make the update dialog tell what the agent never said.
#include "tests/support/Journey.h"
#include "update/Observers.h"

namespace {

TEST(UpdateForgery, TheDialogHearsOnlyTheAgent) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  ServiceCtlProcess agent(L"agent answer silence");
  ASSERT_TRUE(agent.IsListening());
  ClickElement(main, kUpdateButton);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return IsWindowVisible(dialog = FindWindowW(kUpdateDialogClass, nullptr)); }));
  ASSERT_TRUE(WaitUntil([&] { return GetElement(dialog, kCheckingImage).exposed; }));
  EXPECT_EQ(agent.Wait(), 0);
  // Put away while the update goes on: its end would be told by the update button.
  ClickElement(dialog, kBottomButton);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

  // The agent's news, and the ids of the dialog's timers: its update and policy time-outs.
  const std::pair<UINT, WPARAM> forged[] = {
      {UM_UPDATE_BEGIN, 2},        {UM_UPDATE_MODULE, 0}, {UM_UPDATE_FINISHED, kUpdateDone},
      {UM_UPDATE_REQUEST_SENT, 0}, {UM_POLICY_END, 1},    {WM_TIMER, 0x2001},
      {WM_TIMER, 0x2002},
  };
  for (const auto& [message, wParam] : forged) {
    EXPECT_TRUE(PostMessageW(dialog, message, wParam, 0));
  }
  // The program takes what was posted before the click that brings the dialog back: on the
  // checking animation, which lies where the button does.
  ClickAt(main, GetElement(main, kUpdateButton).Center());
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog); }));
  EXPECT_TRUE(WaitUntil([&] { return GetElement(dialog, kCheckingImage).exposed; }));
  EXPECT_FALSE(GetElement(dialog, kResultImage).exposed);
  EXPECT_FALSE(GetElement(dialog, kRetryButton).exposed);
  EXPECT_FALSE(ShowsText(main, L"升级完成"));
  EXPECT_EQ(ReadProgramLog().Find(L"update time out"), -1);
  SaveScreenshot(dialog, L"update-forged");
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
