#include "ui/controls/PromptEdit.h"

#include <set>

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

// The colours of the rows of the hint as its brush paints them, from the top.
std::vector<std::set<COLORREF>> PaintRows(HBRUSH brush, int width, int height) {
  const CClientDC screen(nullptr);
  const UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
  const UniqueGdi<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  const CSelectedObject selected(memory.get(), bitmap.get());
  const RECT area{0, 0, width, height};
  FillRect(memory.get(), &area, brush);
  std::vector<std::set<COLORREF>> rows(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      rows[y].insert(GetPixel(memory.get(), x, y));
  }
  return rows;
}

// The hint is painted on white in the system's GUI font, whatever the window colour and the
// edit's own font.
TEST_F(PromptEdit, TheHintIsWhiteAndInTheGuiFont) {
  const int element = COLOR_WINDOW;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF navy = RGB(0, 0, 0x80);
  ASSERT_TRUE(SetSysColors(1, &element, &navy));
  const ScopeExit restore([&] { SetSysColors(1, &element, &window); });
  const UniqueGdi<HFONT> large(CreateFontW(-40, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  SendMessageW(m_control, WM_SETFONT, reinterpret_cast<WPARAM>(large.get()), FALSE);
  SetFocus(m_other);
  m_edit.SetPrompt(L"MMMM", CPromptEdit::kGreyColor);

  const auto rows = PaintRows(AskForBrush(), 200, 24);
  const std::set<COLORREF> white{RGB(0xFF, 0xFF, 0xFF)};
  EXPECT_EQ(rows.front(), white);
  // The GUI font's letters end well above the bottom of the field; those of the edit's would not.
  EXPECT_EQ(rows.back(), white);
  EXPECT_GT(std::ranges::count_if(rows, [&](const auto& row) { return row != white; }), 3);
}

TEST(PromptEditAlone, HasNoTextWithoutAWindow) {
  CPromptEdit edit;
  CString text = L"unchanged";
  EXPECT_EQ(edit.GetText(text), 0);
  EXPECT_EQ(text, L"unchanged");
}

}  // namespace
