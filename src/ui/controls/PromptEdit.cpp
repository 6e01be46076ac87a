#include "ui/controls/PromptEdit.h"

int CPromptEdit::SetPrompt(const wchar_t* text, int colorIndex) {
  SetPromptColor(colorIndex);
  SetPromptText(text);
  return colorIndex;
}

void CPromptEdit::SetPromptColor(int index) {
  constexpr int kSystemColors[] = {COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT,
                                   COLOR_HOTLIGHT};
  m_colorIndex = index;
  if (index >= 0 && index < std::ssize(kSystemColors)) m_color = GetSysColor(kSystemColors[index]);
}

void CPromptEdit::SetPromptText(const wchar_t* text) {
  if (!text) return;
  m_prompt = text;

  // As large as the whole control, so that the pattern never repeats within it.
  RECT area{};
  GetWindowRect(m_hWnd, &area);
  OffsetRect(&area, -area.left, -area.top);

  const CClientDC screen(nullptr);
  const UniqueMemoryDC memory(screen ? CreateCompatibleDC(screen.get()) : nullptr);
  UniqueGdi<HBITMAP> bitmap(screen ? CreateCompatibleBitmap(screen.get(), area.right, area.bottom)
                                   : nullptr);
  if (!memory || !bitmap) return;

  {
    const CSelectedObject selected(memory.get(), bitmap.get());
    PaintPrompt(memory.get(), area);
  }
  m_brush.reset(CreatePatternBrush(bitmap.get()));
  m_bitmap = std::move(bitmap);
}

void CPromptEdit::PaintPrompt(HDC dc, const RECT& area) const {
  RECT format{};
  SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, m_color);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, format.left + 3, format.top + 1, m_prompt, m_prompt.GetLength());
}

int CPromptEdit::GetText(CString& text) const {
  if (!IsWindow() || GetWindowTextLengthW(m_hWnd) == 0) return 0;
  text = CWindow::GetText().Trim();
  return text.GetLength();
}

LRESULT CPromptEdit::OnCtlColor(UINT, WPARAM dc, LPARAM, BOOL&) {
  CString text;
  if (GetFocus() == m_hWnd || GetText(text) > 0 || !m_brush) {
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
  return reinterpret_cast<LRESULT>(m_brush.get());
}

// The control does not erase itself when only its focus changes.
LRESULT CPromptEdit::OnLookChanged(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  InvalidateRect(m_hWnd, nullptr, TRUE);
  return 0;
}
