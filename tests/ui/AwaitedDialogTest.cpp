#include "ui/AwaitedDialog.h"

#include <commctrl.h>

#include <optional>

#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"
#include "ui/engine/UiThread.h"

namespace {

// A disabled window with a dialog that it owns, and a keeper that hears the window's messages
// unless it is told to be deaf: the system can move a window without a word to it. The keeper
// asks whether it runs under Wine, as the tests do, unless a test tells it otherwise.
class AwaitedDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    StartToolkit();
    ASSERT_TRUE(SetWindowSubclass(m_owner, Forward, 0, reinterpret_cast<DWORD_PTR>(this)));
    EnableWindow(m_owner, FALSE);
    ASSERT_TRUE(WaitUntil([&] { return IsInFront(m_dialog, m_owner); }));
  }

  void TearDown() override {
    RemoveWindowSubclass(m_owner, Forward, 0);
    DestroyWindow(m_dialog);
    DestroyWindow(m_owner);
  }

  // The system hands the activation to the disabled owner, unheard, as it can also move it.
  void ActivateOwnerUnheard() {
    m_bDeaf = true;
    SetActiveWindow(m_owner);
    m_bDeaf = false;
    ASSERT_EQ(GetActiveWindow(), m_owner);
  }

  // Once a call queued now has run, so has what the keeper queued before it.
  static void RunWhatIsQueued() {
    Lifetime lifetime;
    bool drained = false;
    QueueToUiThread(lifetime.GetToken(), [&] { drained = true; });
    ASSERT_TRUE(WaitUntil([&] { return drained; }));
  }

  static bool IsInFront(HWND front, HWND back) {
    for (HWND window = GetWindow(back, GW_HWNDPREV); window;
         window = GetWindow(window, GW_HWNDPREV)) {
      if (window == front) return true;
    }
    return false;
  }

  const HWND m_owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                       200, nullptr, nullptr, nullptr, nullptr);
  const HWND m_dialog = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE, 50, 50, 100,
                                        80, m_owner, nullptr, nullptr, nullptr);
  std::optional<AwaitedDialogKeeper> m_keeper{std::in_place};
  HWND m_awaited = nullptr;  // The dialog that the window waits for although it is enabled.
  bool m_bDeaf = false;

 private:
  static LRESULT CALLBACK Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR test) {
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    auto* self = reinterpret_cast<AwaitedDialogTest*>(test);
    if (!self->m_bDeaf) self->m_keeper->OnMessage(window, message, wParam, lParam, self->m_awaited);
    return result;
  }
};

TEST_F(AwaitedDialogTest, TheActivatedWindowHandsTheActivationToItsDialog) {
  SetForegroundWindow(m_owner);
  EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == m_dialog; }));
  EXPECT_TRUE(IsInFront(m_dialog, m_owner));
}

// For a while after a restore the system can still change things unheard, and they are put right.
TEST_F(AwaitedDialogTest, AfterARestoreItLooksAgainForAWhile) {
  ShowWindow(m_owner, SW_MINIMIZE);
  ShowWindow(m_owner, SW_RESTORE);
  ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == m_dialog; }));
  RunWhatIsQueued();
  ActivateOwnerUnheard();
  EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == m_dialog; }));
}

// On Windows the system keeps a disabled window's dialog in front and active itself, and the keeper
// leaves it be. The locked window stays enabled, and the system hands its activation to no dialog:
// there the keeper hands it to the sign-in dialog everywhere.
TEST_F(AwaitedDialogTest, OnWindowsItHandsTheActivationOnlyForAnEnabledWindow) {
  m_keeper.emplace(false);
  SetForegroundWindow(m_owner);
  RunWhatIsQueued();
  EXPECT_EQ(GetActiveWindow(), m_owner);

  EnableWindow(m_owner, TRUE);
  m_awaited = m_dialog;
  m_bDeaf = true;
  SetActiveWindow(m_dialog);
  m_bDeaf = false;
  SetForegroundWindow(m_owner);
  EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == m_dialog; }));
}

}  // namespace
