#include "ui/controls/PromptEdit.h"

#include "tests/support/Test.h"

namespace {

class PromptEdit : public testing::Test {
 protected:
  PromptEdit() {
    ShowWindow(m_parent, SW_SHOW);
    EXPECT_TRUE(m_edit.SubclassWindow(m_control));
  }
  ~PromptEdit() override { DestroyWindow(m_parent); }

  // The brush that the control would be erased with now.
  HBRUSH AskForBrush() {
    const HDC dc = GetDC(m_control);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(m_control, OCM_CTLCOLOREDIT,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(m_control)));
    ReleaseDC(m_control, dc);
    return brush;
  }

  const HWND m_parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 80, nullptr,
                                        nullptr, nullptr, nullptr);
  const HWND m_control = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                         260, 24, m_parent, nullptr, nullptr, nullptr);
  const HWND m_other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 40, 260, 24,
                                       m_parent, nullptr, nullptr, nullptr);
  CPromptEdit m_edit;
};

TEST_F(PromptEdit, ShowsItsHintOnlyWhileEmptyOfAllButBlanksAndNotFocused) {
  const HBRUSH plain = GetSysColorBrush(COLOR_WINDOW);
  SetFocus(m_other);
  EXPECT_EQ(AskForBrush(), plain);  // No hint yet.

  EXPECT_EQ(m_edit.SetPrompt(L"请导入管理员发送的配置文件", CPromptEdit::kGreyColor),
            CPromptEdit::kGreyColor);
  m_edit.SetPromptText(nullptr);
  EXPECT_EQ(m_edit.GetPromptText(), L"请导入管理员发送的配置文件");
  const HBRUSH hint = AskForBrush();
  EXPECT_NE(hint, plain);
  SetWindowTextW(m_control, L"   ");
  EXPECT_EQ(AskForBrush(), hint);

  SetFocus(m_control);
  EXPECT_EQ(AskForBrush(), plain);
  SetFocus(m_other);
  SetWindowTextW(m_control, L" C:\\配置.dat ");
  EXPECT_EQ(AskForBrush(), plain);
  CString text;
  EXPECT_EQ(m_edit.GetText(text), 9);
  EXPECT_EQ(text, L"C:\\配置.dat");
}

TEST(PromptEditAlone, HasNoTextWithoutAWindow) {
  CPromptEdit edit;
  CString text = L"unchanged";
  EXPECT_EQ(edit.GetText(text), 0);
  EXPECT_EQ(text, L"unchanged");
}

}  // namespace
