#include "standins/engine/plexas/elements/Edit.h"

#include <commctrl.h>

#include "platform/window/Window.h"

namespace plexa {
namespace {

constexpr wchar_t kMask = L'•';
constexpr int kIconGap = 8;
constexpr wchar_t kControlA = 1;

bool IsWindowKey(WPARAM key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
}

// The control breaks a line that is too long where the painted text breaks it.
int CALLBACK BreakAsPainted(LPWSTR text, int at, int length, int code) {
  const std::wstring_view line(text, std::max(length, 0));
  switch (code) {
    case WB_ISDELIMITER:
      return at >= 0 && at < length && (line[at] == L' ' || CanBreakBefore(line, at + 1));
    case WB_LEFT:
      for (int before = at; before > 0; --before) {
        if (CanBreakBefore(line, before)) return before;
      }
      return 0;
    case WB_RIGHT:
      for (int after = at + 1; after < length; ++after) {
        if (CanBreakBefore(line, after)) return after;
      }
      return length;
  }
  return 0;
}

}  // namespace

STDMETHODIMP Edit::SetText(BSTR text) {
  return Guarded([&] {
    m_text = text;
    if (m_control) FillControl();
    Redraw();
  });
}

void Edit::FillControl() {
  CString text = m_text;
  if (Wraps()) text.Replace(L"\n", L"\r\n");
  SetWindowTextW(m_control, text);
  if (!Wraps()) SendMessageW(m_control, EM_SETSEL, 0, -1);
}

STDMETHODIMP Edit::SetMaxLength(int characters) {
  m_maxLength = std::max(characters, 0);
  Configure();
  return S_OK;
}

CString Edit::VisibleText() const {
  return m_styleEx & kEditPassword ? CString(std::wstring(m_text.GetLength(), kMask)) : m_text;
}

RECT Edit::TextArea() const {
  RECT area =
      Inset(m_rect, std::max(OwnStyle().padding.cx, 2L), std::max(OwnStyle().padding.cy, 1L));
  if (const Picture* picture = Picture::Get(icon)) area.left += picture->CellSize().cx + kIconGap;
  return area;
}

void Edit::Paint(Canvas& canvas) {
  const Look look = CurrentLook();
  PaintBox(canvas, look);
  const RECT area = TextArea();
  if (const Picture* picture = Picture::Get(icon)) {
    const SIZE size = picture->CellSize();
    const RECT room{area.left - kIconGap - size.cx, area.top, area.left - kIconGap, area.bottom};
    canvas.DrawPicture(*picture, picture->Cell(0, true, 0), Centered(room, size), {look.icon});
  }
  if (m_control) return;
  if (m_text.IsEmpty()) {
    canvas.DrawString(hint.View(), area, {CurrentFont(), GetLookOf(L"edit_hint").text});
  } else {
    // As the control will show it, so that the text stays where it is when the focus comes.
    canvas.DrawString(VisibleText().View(), area,
                      {CurrentFont(), look.text, Align::kLeft, Wraps(), Wraps()});
  }
}

void Edit::OnFocusChanged(bool focused) {
  if (!focused) {
    if (m_control) DestroyWindow(m_control);
    return;
  }
  const DWORD lines = Wraps() ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
  m_control = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_TABSTOP | lines, 0, 0, 0, 0,
                              GetSurface()->Window(), reinterpret_cast<HMENU>(kControlId), nullptr,
                              nullptr);
  if (!m_control) return;
  AddRef();
  SetWindowLongPtrW(m_control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_controlProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
  SendMessageW(m_control, WM_SETFONT,
               reinterpret_cast<WPARAM>(Font::GetScaled(CurrentFont()).Handle()), FALSE);
  SendMessageW(m_control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  if (Wraps()) {
    SendMessageW(m_control, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&BreakAsPainted));
  }
  m_controlRect = {};
  Configure();
  Arrange();
  FillControl();
}

void Edit::Configure() {
  if (!m_control) return;
  SendMessageW(m_control, EM_SETLIMITTEXT, m_maxLength, 0);
  SendMessageW(m_control, EM_SETPASSWORDCHAR, m_styleEx & kEditPassword ? kMask : 0, 0);
  SendMessageW(m_control, EM_SETREADONLY, readOnly, 0);
  CWindow(m_control).ModifyStyle(ES_NUMBER, m_styleEx & kEditNumber ? ES_NUMBER : 0);
}

// The control's text lands on the very pixels that the painted one had.
void Edit::Arrange() {
  if (!m_control) return;
  const RECT area = Scale::Current().ToPixels(TextArea());
  const RECT rect =
      Wraps()
          ? area
          : Intersection(
                area, Centered(area, {Width(area), Font::GetScaled(CurrentFont()).LineHeight()}));
  if (EqualRect(&rect, &m_controlRect)) return;
  m_controlRect = rect;
  SetWindowPos(m_control, nullptr, rect.left, rect.top, Width(rect), Height(rect),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Edit::OnPress(POINT point) {
  if (!m_control) return;
  const LONG x = std::max(Scale::Current().X(point.x) - m_controlRect.left, 0L);
  const LONG y = Wraps() ? std::max(Scale::Current().Y(point.y) - m_controlRect.top, 0L) : 1;
  SendMessageW(m_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

bool Edit::OnKey(UINT key) {
  if (key == VK_RETURN) SendMessageEvent(WM_KEYDOWN, VK_RETURN);
  return false;
}

void Edit::OnControlChanged() {
  if (Wraps()) return;
  const CString before = std::exchange(m_text, CWindow(m_control).GetText());
  if (before.IsEmpty() != m_text.IsEmpty()) InvalidateRect(m_control, nullptr, TRUE);
}

HBRUSH Edit::OnControlColor(HDC dc) const {
  const Look look = CurrentLook();
  const COLORREF background = ToColorRef(AlphaOf(look.fill) ? look.fill : kWhite);
  SetTextColor(dc, ToColorRef(look.text));
  SetBkColor(dc, background);
  SetDCBrushColor(dc, background);
  return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

void Edit::PaintHintOnControl() {
  if (!m_control || !m_text.IsEmpty() || hint.IsEmpty()) return;
  const Font& font = Font::GetScaled(CurrentFont());
  const std::wstring line = font.Shorten(hint.View(), Width(m_controlRect));
  const COLORREF color = ToColorRef(GetLookOf(L"edit_hint").text);
  HideCaret(m_control);
  if (const CClientDC dc(m_control); dc) {
    const HBRUSH background = OnControlColor(dc.get());
    const RECT all = Moved(m_controlRect, -m_controlRect.left, -m_controlRect.top);
    FillRect(dc.get(), &all, background);
    const CSelectedObject selected(dc.get(), font.Handle());
    SetTextColor(dc.get(), color);
    TextOutW(dc.get(), 0, 0, line.c_str(), static_cast<int>(line.size()));
  }
  ShowCaret(m_control);
}

LRESULT CALLBACK Edit::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const CComPtr<Edit> self(reinterpret_cast<Edit*>(GetWindowLongPtrW(control, GWLP_USERDATA)));
  const WNDPROC own = self->m_controlProc;
  const HWND host = ::GetParent(control);
  const bool typing = message == WM_KEYDOWN || message == WM_CHAR || message == WM_IME_CHAR;
  // The element may have been covered since the window was last painted.
  if (typing && !(self->GetSurface() && self->IsUsable() && IsWindowEnabled(host))) return 0;

  switch (message) {
    case WM_GETDLGCODE:
      return CallWindowProcW(own, control, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (IsWindowKey(wParam)) return SendMessageW(host, message, wParam, lParam);
      break;
    case WM_CHAR:
      if (IsWindowKey(wParam)) return 0;
      if (wParam == kControlA) return SendMessageW(control, EM_SETSEL, 0, -1);
      break;
    case WM_MOUSEWHEEL:
      if (self->Wraps()) break;
      return SendMessageW(host, message, wParam, lParam);
    case WM_PAINT:
      CallWindowProcW(own, control, message, wParam, lParam);
      CatchAll([&] { self->PaintHintOnControl(); });
      return 0;
    case WM_NCDESTROY:
      self->m_control = nullptr;
      self->Release();
      break;
  }
  return CallWindowProcW(own, control, message, wParam, lParam);
}

}  // namespace plexa
