// The main window's members for callers that name what they want instead of handing an element.
#include <commctrl.h>

#include "tests/support/MainWindowFixture.h"

namespace {

using MainWindow = MainWindowFixture;

struct Dialog {
  HWND window = nullptr;
  bool closed = false;
};

LRESULT CALLBACK NoteClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  if (message != WM_CLOSE) return DefSubclassProc(window, message, wParam, lParam);
  reinterpret_cast<Dialog*>(data)->closed = true;
  return 0;
}

HWND MakeWindow(const wchar_t* className, HWND owner) {
  return CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr,
                         nullptr);
}

constexpr int kWhiteListContainer = 1014;

TEST_F(MainWindow, EachTabsHandlerShowsItsPage) {
  Open();
  // The engine is told that this click is not used up, whatever page it leads to.
  EXPECT_EQ(m_main->OnVirusTabClick(), 0u);
  const struct {
    UINT (CMainDlg::*click)();
    int container;
    UINT answer;
  } tabs[] = {
      {&CMainDlg::OnAlarmTabClick, 1015, 1},
      {&CMainDlg::OnLogTabClick, 1016, 1},
      {&CMainDlg::OnConfigTabClick, 1017, 1},
      {&CMainDlg::OnWhiteListTabClick, kWhiteListContainer, 1},
  };
  for (const auto& [click, container, answer] : tabs) {
    SCOPED_TRACE(container);
    EXPECT_EQ(((*m_main).*click)(), answer);
    for (const int other : {1014, 1015, 1016, 1017})
      EXPECT_EQ(IsElementVisible(Find(other)), other == container) << other;
  }

  LetIdleTimePass();
  EXPECT_EQ(m_main->OnAlarmTabClick(), 0u);
  EXPECT_TRUE(IsElementVisible(Find(kWhiteListContainer)));
}

TEST_F(MainWindow, OnlyItsOwnDialogsAreAskedToClose) {
  Open();
  const HWND otherOwner = MakeWindow(L"STATIC", nullptr);
  Dialog own{MakeWindow(L"#32770", *m_main)}, foreign{MakeWindow(L"#32770", otherOwner)},
      notADialog{MakeWindow(L"STATIC", *m_main)};
  for (Dialog* dialog : {&own, &foreign, &notADialog}) {
    ASSERT_TRUE(dialog->window);
    SetWindowSubclass(dialog->window, NoteClose, 1, reinterpret_cast<DWORD_PTR>(dialog));
  }

  EnumWindows(&CMainDlg::CloseOwnedDialogsProc, reinterpret_cast<LPARAM>(m_main->m_hWnd));
  PumpPendingMessages();
  EXPECT_TRUE(own.closed);
  EXPECT_FALSE(foreign.closed || notADialog.closed);
  for (const HWND window : {own.window, foreign.window, notADialog.window, otherOwner})
    DestroyWindow(window);
}

}  // namespace
