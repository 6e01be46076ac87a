/*
 * Drives dialogs built from layout strings with simulated mouse and keyboard input, then compares
 * the reported events, the focused id, the edit texts and the screen pixels with what is expected.
 * Several tests share one form, so a change to its ids, places or order of controls shifts their
 * expected values. TakeEvents empties the record it returns, which is why each check covers just
 * the actions since the previous one. Two message-hook and pixel helpers in the middle serve the
 * tests that follow them.
 */
#include "tests/engine/EngineDialog.h"

namespace {

// A rect is x, y, width, height. A negative x or y counts from the parent's far edge, and a
// negative width or height leaves that margin instead: in a client area 400 wide, '24,56,-24,32'
// runs from 24 to 376. Panel 20 has zero width and height and reaches the far edges, so once shown
// it covers everything below the title bar.
constexpr char kForm[] = R"(
  <TitleBar text='表单' minimize='true' image='IDI_LOCK'/>
  <Edit id='1' rect='24,56,-24,32' hint='用户名' image='IDI_USER' maxLength='6'/>
  <Edit id='2' rect='24,96,200,32' password='true' image='IDI_LOCK'/>
  <Edit id='3' rect='232,96,-24,32' number='true' hint='端口'/>
  <Check id='4' rect='24,144,100,24' text='记住密码'/>
  <Radio id='5' rect='136,144,64,24' text='文件' checked='true'/>
  <Radio id='6' rect='208,144,64,24' text='目录'/>
  <Text id='7' rect='288,144,80,24' text='帮助' style='link' autoSize='true'/>
  <Text rect='24,176,-24,20' style='caption' text='一段很长很长很长很长很长很长很长很长很长很长很长很长很长很长的说明'/>
  <Progress rect='24,208,-24,8' value='40'/>
  <Button id='8' rect='-208,-56,88,32' text='确定' style='primary'/>
  <Button id='9' rect='-112,-56,88,32' text='查询' image='IDI_SEARCH'/>
  <Button id='10' rect='24,-56,88,32' text='停用' enabled='false'/>
  <Panel id='20' rect='0,40,0,0' fill='#FF0000' visible='false'/>)";
// Inside button 8: its rect '-208,-56,88,32' in a 400 by 300 client area spans 192 to 280 across
// and 244 to 276 down. Moving that button means moving this point.
constexpr POINT kOnPrimary{200, 260};

TEST(EngineInput, ClicksAndTypingReachTheSinkAndTheScreen) {
  EngineDialog dialog(kForm);
  dialog.Open();
  // The pointer rests on an empty corner, so that no control is drawn hot and the primary button
  // shows its plain colour.
  MovePointer(dialog, {5, 295});
  EXPECT_TRUE(dialog.Shows(kOnPrimary, kAccent));
  EXPECT_EQ(dialog.FocusedId(), 1);
  SaveScreenshot(dialog, L"engine-form-empty");

  // Edit 1 has the focus from the start, so these keys need no click. maxLength='6' keeps three
  // Chinese letters and "adm" of the eight characters typed, and the numeric edit below drops the
  // letter from "8a0".
  TypeText(L"管理员admin");
  TypeInto(dialog, 2, L"secret");
  TypeInto(dialog, 3, L"8a0");
  EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(1)), L"管理员adm");
  EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(2)), L"secret");
  EXPECT_EQ(GetElement(dialog, 2).text, L"••••••");
  EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(3)), L"80");

  // Element 10 is disabled and must be missing from the events. Button 8 comes last because the
  // pointer then stays on it, and the colour checked below is its hot one.
  for (const int id : {4, 6, 7, 10, 8}) {
    ClickElement(dialog, id);
  }
  EXPECT_EQ(dialog.TakeEvents(), "click 4, click 6, click 7, click 8");
  EXPECT_TRUE(IsElementChecked(dialog.Find<IplexaButton>(4)));
  EXPECT_FALSE(IsElementChecked(dialog.Find<IplexaButton>(5)));
  EXPECT_TRUE(IsElementChecked(dialog.Find<IplexaButton>(6)));
  EXPECT_TRUE(dialog.Shows(kOnPrimary, RGB(0x3A, 0x83, 0xE2)));

  Drag(dialog, kOnPrimary, {5, 295});
  EXPECT_EQ(dialog.TakeEvents(), "") << "a press that ends elsewhere is no click";
  PressKey(VK_TAB);
  SaveScreenshot(dialog, L"engine-form");
}

TEST(EngineInput, EditsSelectAndPaste) {
  EngineDialog dialog(kForm);
  dialog.Open();
  // No key selects anything before Ctrl+C, so the copy shows that the whole text is selected at
  // this point. End then drops the selection; otherwise the paste would replace the text and leave
  // it single instead of doubled.
  SetEditText(dialog.Find<IplexaEdit>(1), L"甲乙");
  PressKey('C', VK_CONTROL);
  PressKey(VK_END);
  PressKey('V', VK_CONTROL);
  EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(1)), L"甲乙甲乙");

  // The first click already places the caret.
  ClickElement(dialog, 2);
  // The focus was moved to edit 2 just before, so this click both gives edit 1 the focus and sets
  // the caret in front of the text. If taking the focus by mouse selected everything, the "x"
  // would replace the text.
  ClickAt(dialog, {30, 72});
  TypeText(L"x");
  EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(1)), L"x甲乙甲乙");
}

// Hands this thread's keys to IsDialogMessage, as a modal dialog's loop does.
class DialogManager {
 public:
  // A null dialog leaves the hook in place but makes it pass every message on untouched. The
  // pointer is static because a hook procedure gets no context of its own, so one manager at a
  // time can work.
  explicit DialogManager(HWND dialog) { s_dialog = dialog; }

 private:
  static LRESULT CALLBACK OnMessage(int, WPARAM removed, LPARAM lParam) {
    MSG& message = *reinterpret_cast<MSG*>(lParam);
    // A message that is merely peeked at comes by again, so acting on it too would handle a key
    // twice. IsDialogMessageW has already dispatched what it accepts; blanking the message keeps
    // the loop that fetched it from dispatching it a second time.
    if (s_dialog && removed && IsDialogMessageW(s_dialog, &message)) message = {};
    return 0;
  }

  static inline HWND s_dialog;
  Unique<HHOOK, &UnhookWindowsHookEx> m_hook{
      SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId())};
};

// Where an area holds ink: for each row that has any, the row and the first and last column, as
// offsets from the area's corner.
std::vector<RECT> InkByRow(HWND window, const RECT& area) {
  const std::vector<COLORREF> pixels = GetScreenPixels(window, area);
  const LONG width = area.right - area.left;
  std::vector<RECT> rows;
  for (size_t at = 0; at < pixels.size(); ++at) {
    const COLORREF pixel = pixels[at];
    // Ink is any pixel whose three channels add up to less than 384, so mid-grey 0x80 and lighter
    // do not count.
    if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) >= 3 * 0x80) continue;
    const LONG row = static_cast<LONG>(at / width);
    const LONG column = static_cast<LONG>(at % width);
    // Pixels come row by row, so the first dark one of a row opens its entry and later ones only
    // push the right end outwards. With a width of 10, pixel 23 is row 2, column 3.
    if (rows.empty() || rows.back().top != row) rows.push_back({column, row, column, row});
    rows.back().right = column;
  }
  return rows;
}

std::string Describe(const std::vector<RECT>& rows) {
  std::string lines;
  for (const RECT& row : rows) {
    lines += std::to_string(row.top) + ": " + std::to_string(row.left) + "-" +
             std::to_string(row.right) + "; ";
  }
  return lines;
}

// A read-only text of several lines is the system's edit control while it has the focus, so that
// it can be selected and copied; its lines stay where they were painted, and a line that is too
// long goes on to the next at the same place.
TEST(EngineInput, AWrappedTextKeepsItsLinesWhenItTakesTheFocus) {
  EngineDialog dialog(R"(<Edit id='1' rect='24,16,-24,32'/>
    <Edit id='2' rect='24,64,-24,160' readOnly='true' wrap='true' padding='12,12'/>)");
  dialog.Open();
  SetEditText(dialog.Find<IplexaEdit>(2),
              L" 序号: 1\n 时间：2026-12-29 17:06:20\n 路径: C:\\示例\\another_quite_long_folder_"
              L"name_here\\and_one_more_level\\deep\\tool_with_a_long_name.exe\n 结果: 告警\n");
  const RECT text = GetElement(dialog, 2).rect;
  // Four pixels are cut off on each side, so that a frame drawn differently with the focus does
  // not count as ink.
  const RECT inside{text.left + 4, text.top + 4, text.right - 4, text.bottom - 4};
  std::vector<RECT> painted;
  ASSERT_TRUE(WaitUntil([&] { return !(painted = InkByRow(dialog, inside)).empty(); }));

  PressKey(VK_TAB);
  ASSERT_EQ(dialog.FocusedId(), 2);
  // A visible caret would be read as ink and make the rows differ from one capture to the next.
  HideCaret(nullptr);
  std::vector<RECT> focused;
  const auto same = [](const RECT& one, const RECT& other) { return EqualRect(&one, &other); };
  // Each try captures the area anew into focused, so the message shows the last capture beside the
  // first painting.
  EXPECT_TRUE(WaitUntil(
      [&] { return std::ranges::equal(focused = InkByRow(dialog, inside), painted, same); },
      kPatienceMs / 4))
      << "painted " << Describe(painted) << "\nfocused " << Describe(focused);
}

TEST(EngineInput, KeysActOnceWithAndWithoutTheDialogManager) {
  // Each step holds a key, the focus expected after it and the events it causes. Steps build on
  // each other: Shift+Tab from 1 wraps to 9, as 10 is disabled, and the following keys start from
  // there. "close" and "ok" are only reported, so the dialog stays open for the next step.
  const struct {
    WORD key, modifier;
    int focus;
    const char* events;
  } steps[] = {
      {VK_RETURN, 0, 1, "enter 1, ok"},
      {VK_ESCAPE, 0, 1, "close"},
      {VK_TAB, VK_SHIFT, 9, ""},
      {VK_RETURN, 0, 9, "click 9"},
      {VK_LEFT, 0, 8, ""},
      {VK_SPACE, 0, 8, "click 8"},
      {VK_ESCAPE, 0, 8, "close"},
      {VK_TAB, 0, 9, ""},
      {VK_TAB, 0, 1, ""},
      {VK_TAB, 0, 2, ""},
      {VK_TAB, 0, 3, ""},
      {VK_TAB, 0, 4, ""},
      {VK_SPACE, 0, 4, "click 4"},
      {VK_RETURN, 0, 4, "ok"},
      {VK_TAB, 0, 5, ""},
      {VK_DOWN, 0, 6, "click 6"},
      {VK_TAB, 0, 7, ""},
      {VK_RETURN, 0, 7, "click 7"},
  };
  for (const bool managed : {false, true}) {
    EngineDialog dialog(kForm);
    dialog.Open();
    // Declared after the dialog, so the hook is removed before the window it names is destroyed.
    const DialogManager manager(managed ? dialog.m_hWnd : nullptr);
    for (const auto& step : steps) {
      SCOPED_TRACE(testing::Message() << "step " << &step - steps << ", managed " << managed);
      PressKey(step.key, step.modifier);
      EXPECT_EQ(dialog.FocusedId(), step.focus);
      EXPECT_EQ(dialog.TakeEvents(), step.events);
    }
    // None of the keys may have left a character in the edit, such as a tab or a space.
    EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(1)), L"");
  }
}

TEST(EngineInput, EditsThatAreAppendedAgainKeepTheirPlaceAndTakeTheGivenOrder) {
  EngineDialog dialog(R"(<Panel rect='20,20,300,200' style='card'>
    <Button id='3' rect='10,100,80,30'/><Edit id='1' rect='10,10,200,30'/>
    <Edit id='2' rect='10,50,200,30'/></Panel>)");
  dialog.Open();
  // Moving the edits out of the panel leaves the root with the panel, 2 and 1, in that order. The
  // places stay as they were on screen: edit 2 was at 50 in a panel at 20, hence the 70 below.
  for (const int id : {2, 1}) {
    dialog.m_content.root->AppendChild(dialog.Find(id));
  }
  for (const int id : {1, 2, 3}) {
    dialog.Find(id)->SetTabOrder(id);
  }
  EXPECT_EQ(GetElementRect(dialog.Find(2)).top, 70);
  // The fourth entry checks that Tab wraps round after the last element.
  for (const int id : {1, 2, 3, 1}) {
    EXPECT_EQ(dialog.FocusedId(), id);
    PressKey(VK_TAB);
  }
}

TEST(EngineInput, WhatIsCoveredHiddenOrDisabledTakesNothing) {
  // The first way covers the whole form with panel 20; the other two change the element itself.
  // Later lines recognise the first way by its address, so it must stay first.
  const std::function<void(EngineDialog&, int)> ways[] = {
      [](EngineDialog& dialog, int) { SetElementVisible(dialog.Find(20), TRUE); },
      [](EngineDialog& dialog, int id) { SetElementVisible(dialog.Find(id), FALSE); },
      [](EngineDialog& dialog, int id) { SetElementEnabled(dialog.Find(id), FALSE); },
  };
  for (const auto& takeAway : ways) {
    for (const int id : {1, 8}) {
      SCOPED_TRACE(testing::Message() << "way " << &takeAway - ways << ", element " << id);
      EngineDialog dialog(kForm);
      dialog.Open();
      // A click gives the edit the focus; the button, where a click leaves it in the edit, gets it
      // from the keyboard.
      ClickElement(dialog, id);
      for (int tab = 0; tab < 20 && dialog.FocusedId() != id; ++tab) {
        PressKey(VK_TAB);
      }
      ASSERT_EQ(dialog.FocusedId(), id);
      // Taken while the element can still be reached, since it is to be clicked after it has gone.
      const POINT middle = GetElement(dialog, id).Center();
      dialog.TakeEvents();

      // The keys arrive before the window has been painted again.
      takeAway(dialog, id);
      // Sent straight to the focus window, these two skip the queue, so no paint can come in
      // between.
      SendMessageW(GetFocus(), WM_CHAR, L'a', 0);
      SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
      PressKey(VK_SPACE);
      ClickAt(dialog, middle);
      TypeText(L"b");
      // The covering panel takes the click itself; a hidden or disabled element leaves the click
      // without any event.
      EXPECT_EQ(dialog.TakeEvents(), &takeAway == ways ? "click 20" : "");
      EXPECT_EQ(GetEditText(dialog.Find<IplexaEdit>(1)), L"");
      // Ten Tabs are more than one lap of the nine enabled controls.
      for (int tab = 0; tab < 10; ++tab) {
        PressKey(VK_TAB);
        EXPECT_NE(dialog.FocusedId(), id);
      }
      if (&takeAway == ways) {
        EXPECT_TRUE(dialog.Shows(middle, kRed));
        EXPECT_FALSE(ShowsText(dialog, L"确定"));
      }
    }
  }
}

TEST(EngineInput, TheTitleBarDragsMinimisesAndCloses) {
  EngineDialog dialog(kForm);
  dialog.Open();
  RECT before{};
  RECT after{};
  GetWindowRect(dialog, &before);
  Drag(dialog, {60, 20}, {90, 70});
  GetWindowRect(dialog, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 50);

  // From here on the title bar has to work without the connections m_adviser held: closing is
  // still reported and minimising still happens.
  dialog.m_adviser.UnadviseAll();
  ClickElement(dialog, SC_CLOSE);
  EXPECT_EQ(dialog.TakeEvents(), "close");
  ClickElement(dialog, SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(dialog));
  ShowWindow(dialog, SW_RESTORE);
  EXPECT_TRUE(dialog.Shows(kOnPrimary, kAccent));
}

// Each action is aimed before the sink is set. A window that goes from under the pointer has that
// position reported once more, at any time: the sink may hear of a hover there first and destroy
// what the action would still look for.
TEST(EngineInput, ASinkMayDestroyAnything) {
  const struct {
    UINT message;
    int id;  // What the action is aimed at; none for a key.
    std::function<void(HWND, POINT)> act;
  } cases[] = {
      {WM_COMMAND, 8, ClickAt},
      {WM_COMMAND, SC_CLOSE, ClickAt},
      {WM_NOTIFY, 9, MovePointer},
      {WM_KEYDOWN, 0, [](HWND, POINT) { PressKey(VK_RETURN); }},
  };
  const auto liveObjects = GetEngineExport<int()>("GetLiveObjectCount");
  const int before = liveObjects();
  // Every action runs twice: once the sink only empties the root, once it destroys the whole
  // dialog.
  for (const auto& [message, id, act] : cases) {
    for (const bool whole : {false, true}) {
      auto dialog = std::make_unique<EngineDialog>(kForm);
      dialog->Open();
      // Kept apart because dialog may be null by the time the action still needs the window.
      const HWND window = *dialog;
      POINT point{};
      if (id) {
        ASSERT_TRUE(WaitUntil([&] { return GetElement(window, id).exposed; })) << id;
        point = GetElement(window, id).Center();
      }
      bool called = false;
      dialog->onEvent = [&, wanted = message](UINT event, int, LPARAM) {
        // Only the first event of the wanted kind acts; later ones would find the dialog or its
        // content already gone.
        if (event != wanted || std::exchange(called, true)) return;
        // The handler is a member of the dialog being destroyed, so it returns at once and touches
        // none of its captures afterwards.
        if (whole) return dialog.reset();
        dialog->m_adviser.UnadviseAll();
        dialog->m_content.root->RemoveAllChildren();
      };
      act(window, point);
      EXPECT_TRUE(called);
      // One more key after the destruction, to reach whatever would still hold on to a removed
      // element.
      PressKey(VK_TAB);
    }
  }
  EXPECT_EQ(liveObjects(), before);
}

}  // namespace
