#include "platform/window/Thread.h"
#include "standins/engine/Automation.h"
#include "tests/engine/EngineDialog.h"
#include "ui/engine/UiThread.h"

namespace {

// Shows a box and has `act` work it from another thread.
int ShowAnd(const std::function<void(HWND box)>& act, UINT flags,
            const wchar_t* text = L"确定要退出吗？") {
  const UniqueHandle person = StartThread([&] {
    ASSERT_TRUE(
        WaitUntil([] { return FindMessageBox() && FindMessageBox() == GetForegroundWindow(); }));
    act(FindMessageBox());
  });
  const int answer = ShowUiMessageBox(nullptr, text, L"提示", flags);
  WaitAnsweringSentMessages(person.get(), INFINITE);
  return answer;
}

TEST(EngineMessageBox, AnswersAsTheSystemsDoes) {
  const struct {
    UINT flags;
    std::vector<WORD> keys;
    int answer;
  } cases[] = {
      {MB_ICONSTOP, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL | MB_ICONINFORMATION, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL, {VK_TAB, VK_SPACE}, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
      {MB_YESNO, {VK_ESCAPE}, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, {VK_LEFT, VK_RETURN}, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
  };
  EngineDialog owner("<Edit id='1' rect='10,10,200,30'/>");
  owner.Open();
  for (const auto& entry : cases) {
    const auto press = [&](HWND) {
      EXPECT_FALSE(IsWindowEnabled(owner));
      for (const WORD key : entry.keys) {
        PressKey(key);
      }
    };
    EXPECT_EQ(ShowAnd(press, entry.flags), entry.answer) << &entry - cases;
    PumpPendingMessages();
  }
  TypeText(L"a");
  EXPECT_EQ(GetEditText(owner.Find<IplexaEdit>(1)), L"a") << "the owner has the keyboard back";
  EXPECT_EQ(owner.TakeEvents(), "");

  MessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(ShowUiMessageBox(owner, L"删除？", L"提示", MB_YESNO), IDYES);
  EXPECT_EQ(answerer.TakeTexts(), std::vector<CString>{L"删除？"});
}

// A person who clicks a button that shows a box, and then the box's answer, types on at once: the
// edit that is drawn with the focus has the keyboard again, however the box was answered.
TEST(EngineMessageBox, TheOwnerTakesKeysAgainAfterAnAnswerByTheMouse) {
  EngineDialog owner(
      "<Edit id='1' rect='10,10,200,30'/><Button id='8' rect='10,60,88,32' text='登录'/>");
  owner.Open();
  owner.onEvent = [&](UINT message, int id, LPARAM) {
    if (message == WM_COMMAND && id == 8) ShowUiMessageBox(nullptr, L"密码错误", L"提示", MB_OK);
  };
  const std::pair<const char*, std::function<void(HWND box)>> answers[] = {
      {"a click", [](HWND box) { ClickElement(box, IDOK); }},
      {"the return key", [](HWND) { PressKey(VK_RETURN); }},
  };
  for (const auto& [way, answer] : answers) {
    SetEditText(owner.Find<IplexaEdit>(1), L"");
    const UniqueHandle person = StartThread([&] {
      ClickElement(owner, 8);
      ASSERT_TRUE(
          WaitUntil([] { return FindMessageBox() && FindMessageBox() == GetForegroundWindow(); }));
      answer(FindMessageBox());
      ASSERT_TRUE(WaitUntil([&] { return !FindMessageBox() && GetForegroundWindow() == owner; }));
      TypeText(L"ab");
    });
    ASSERT_TRUE(WaitUntil([&] { return WaitForSingleObject(person.get(), 0) == WAIT_OBJECT_0; }));
    PumpPendingMessages();
    EXPECT_EQ(owner.FocusedId(), 1) << way;
    EXPECT_EQ(GetEditText(owner.Find<IplexaEdit>(1)), L"ab") << way;
  }
}

TEST(EngineMessageBox, GrowsWithItsText) {
  StartToolkit();
  const auto look = [](HWND box) {
    SaveScreenshot(box, L"engine-message-box");
    const RECT text = GetElement(box, plexa::kMessageTextId).rect;
    EXPECT_GE(text.bottom - text.top, 4 * 16);
    EXPECT_GT(GetElement(box, IDOK).rect.top, text.bottom);
    ClickElement(box, IDOK);
  };
  EXPECT_EQ(ShowAnd(look, MB_OKCANCEL | MB_ICONWARNING,
                    L"无法导入 C:\\Program Files\\Plant Control\\white list 2024.csv，第 17 行的"
                    L"格式不正确，请检查文件的内容和编码。\r\n\r\n是否继续导入其余的内容？"),
            IDOK);
}

TEST(EngineMessageBox, StandsClearOfTheFrameOfItsOwner) {
  EngineDialog owner("");
  owner.Open();
  for (const SIZE size : {SIZE{400, 168}, {440, 192}, {400, 600}, {900, 620}}) {
    SetWindowPos(owner, nullptr, 160, 90, size.cx, size.cy, SWP_NOZORDER);
    RECT box{};
    ShowAnd(
        [&](HWND window) {
          GetWindowRect(window, &box);
          PressKey(VK_RETURN);
        },
        MB_OK);
    RECT frame{};
    GetWindowRect(owner, &frame);
    for (const auto edge : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom}) {
      EXPECT_GE(std::abs(box.*edge - frame.*edge), 24) << size.cx << "x" << size.cy;
    }
  }
}

TEST(EngineMessageBox, NeverOutlastsWhatItSpeaksFor) {
  const UINT timeout = RegisterWindowMessageW(L"Marvolt_Login_Timeout");
  const UINT exit = RegisterWindowMessageW(L"OrvTray_Exit");
  const std::function<void(HWND owner)> ends[] = {
      [](HWND) { SendMessageW(FindMessageBox(), WM_CLOSE, 0, 0); },
      [&](HWND) { SendMessageW(FindMessageBox(), timeout, 0, 0); },
      [&](HWND) { SendMessageW(FindMessageBox(), exit, 0, 0); },
      [&](HWND owner) { SendMessageW(owner, timeout, 0, 0); },
      [](HWND owner) { ShowWindow(owner, SW_HIDE); },
      [](HWND owner) { DestroyWindow(owner); },
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(&end - ends);
    EngineDialog owner("");
    owner.Open();
    Lifetime lifetime;
    QueueToUiThread(lifetime.GetToken(), [&] {
      end(owner);
      // As the idle lock does for its sign-in dialog.
      EXPECT_FALSE(EnableWindow(owner, FALSE)) << "the owner is given back at once";
    });
    EXPECT_EQ(ShowUiMessageBox(nullptr, L"删除？", L"提示", MB_YESNO), IDNO);
    EXPECT_FALSE(FindMessageBox());
    EXPECT_FALSE(IsWindowEnabled(owner));
  }

  PostQuitMessage(7);
  EXPECT_EQ(ShowUiMessageBox(nullptr, L"删除？", L"提示", MB_OKCANCEL), IDCANCEL);
  MSG quit{};
  while (GetMessageW(&quit, nullptr, 0, 0)) {
    DispatchMessageW(&quit);
  }
  EXPECT_EQ(quit.wParam, 7u);
}

}  // namespace
