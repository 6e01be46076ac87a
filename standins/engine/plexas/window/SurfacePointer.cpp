// The mouse: hovering, pressing, the wheel, dragging the window and tool tips.
#include <windowsx.h>

#include "standins/engine/plexas/elements/Label.h"
#include "standins/engine/plexas/elements/Panel.h"
#include "standins/engine/plexas/window/Surface.h"

namespace plexa {
namespace {

constexpr int kToolTipWidth = 480;
// What a tool tip leaves free around the pointer.
constexpr RECT kPointerRoom{0, -4, 16, 22};

POINT PointOf(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void TrackPointer(HWND window, DWORD events) {
  TRACKMOUSEEVENT track{sizeof track, events, window, HOVER_DEFAULT};
  TrackMouseEvent(&track);
}

}  // namespace

std::optional<LRESULT> Surface::OnPointerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto point = [&] { return Scale::Current().ToLogical(PointOf(lParam)); };
  switch (message) {
    case WM_MOUSEMOVE:
      if (m_windowGrip) {
        const POINT cursor = PointOf(GetMessagePos());
        SetWindowPos(m_window, nullptr, cursor.x - m_windowGrip->x, cursor.y - m_windowGrip->y, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        OnPointerMove(point());
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (const Element* under = ElementAt(point()); under && under->traits.dragsWindow) {
        DismissPopups();
        SetCapture(m_window);
        m_windowGrip = PointOf(lParam);
      } else {
        OnPointerDown(point());
      }
      return 0;
    case WM_LBUTTONUP:
      OnPointerUp(point());
      return 0;
    case WM_RBUTTONDOWN:
      // An edit then has its control in place for the menu.
      DismissPopups();
      if (Element* target = TargetAt(point()); target && target->TakesFocus()) SetFocus(target);
      break;
    case WM_MOUSEWHEEL:
      OnWheel(PointOf(lParam), GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_MOUSEHOVER:
      ShowToolTip();
      return 0;
    case WM_MOUSELEAVE:
      if (!m_pressed) SetHot(nullptr);
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) != m_window || LOWORD(lParam) != HTCLIENT) break;
      ShowCursor();
      return TRUE;
    case WM_CAPTURECHANGED:
      EndPress();
      break;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
      if (!wParam) SetHot(nullptr);
      [[fallthrough]];
    case WM_CANCELMODE:
    case WM_ACTIVATE:
    case WM_MOVE:
      DismissPopups();
      break;
  }
  return std::nullopt;
}

Element* Surface::ElementAt(POINT point) const {
  return Contains(m_root->Rect(), point) ? m_root->HitTest(point) : nullptr;
}

Element* Surface::TargetAt(POINT point) const {
  Element* target = ElementAt(point);
  if (!target || !target->IsEnabled()) return nullptr;
  while (target && !target->TakesPointer()) {
    target = target->Parent();
  }
  return target;
}

void Surface::SetHot(Element* element) {
  const ElementPtr next(element);
  const ElementPtr row = element ? m_under->EnclosingRow() : nullptr;
  const ElementPtr previous = std::exchange(m_hot, next);
  const ElementPtr previousRow = std::exchange(m_hotRow, row);
  if (previous.Get() != next.Get() || previousRow.Get() != row.Get()) {
    HideToolTip();
    for (Element* left = previous; left; left = left->Parent()) {
      if (std::exchange(left->traits.toolTipIsPassing, false)) left->traits.toolTip.Empty();
    }
    for (const ElementPtr& left : {previous, previousRow}) {
      if (left && left.Get() != next && left.Get() != row) left->ChangeState(0, kStateHot, true);
    }
  }
  // Also when it was hot before: the program may have cleared its state.
  if (row && row.Get() == m_hotRow) row->ChangeState(kStateHot, 0, true);
  if (next && next.Get() == m_hot) next->ChangeState(kStateHot, 0, true);
}

void Surface::OnPointerMove(POINT point) {
  if (const ElementPtr pressed = m_pressed) {
    const bool over = TargetAt(point) == pressed.Get();
    pressed->OnDrag(point);
    pressed->ChangeState(over ? kStatePressed : 0, over ? 0 : kStatePressed, true);
    return;
  }
  m_under = ElementAt(point);
  const ElementPtr target = TargetAt(point);
  SetHot(target);
  if (m_hotRow) ReportPointer(*m_hotRow, kNotifyOverRow);
  if (dynamic_cast<Button*>(target.Get())) ReportPointer(*target, kNotifyOverButton);
  if (!m_window) return;

  if (!ToolTipOwner()) HideToolTip();
  ShowCursor();
  TrackPointer(m_window, ToolTipOwner() && !m_toolTip ? TME_LEAVE | TME_HOVER : TME_LEAVE);
}

void Surface::ReportPointer(Element& element, UINT code) {
  const ElementPtr held(&element);
  NMHDR header{m_window, static_cast<UINT_PTR>(element.traits.id), code};
  m_reportingPointer = true;
  const ScopeExit end([this] { m_reportingPointer = false; });
  element.SendMessageEvent(WM_NOTIFY, reinterpret_cast<WPARAM>(element.Interface()),
                           reinterpret_cast<LPARAM>(&header));
}

void Surface::ShowCursor() const {
  const HCURSOR own = m_hot && m_hot->IsEnabled() ? m_hot->Cursor() : nullptr;
  ::SetCursor(own ? own : LoadCursorW(nullptr, IDC_ARROW));
}

void Surface::OnPointerDown(POINT point) {
  Revalidate();
  HideToolTip();
  const ElementPtr target = TargetAt(point);
  if (m_focus && m_focus.Get() != target) m_focus->Dismiss();
  if (!target || !m_window) return;

  if (std::exchange(m_showsFocus, false) && m_focus) m_focus->Redraw();
  for (Element* around = target; around && !m_isPopup; around = around->Parent()) {
    if (!around->TakesFocus()) continue;
    // Typing goes on in an edit after a click on a button, also once a message box that the
    // click brought up has closed.
    if (!around->TakesFocusOnPress() && m_focus && m_focus->FocusWindow()) break;
    SetFocus(around);
    if (m_window) ::SetFocus(around->FocusWindow() ? around->FocusWindow() : m_window);
    break;
  }
  // An element with a window of its own follows the press in there.
  if (m_window && !target->FocusWindow()) {
    SetCapture(m_window);
    m_pressed = target;
    target->ChangeState(kStatePressed, 0, true);
  }
  target->OnPress(point);
}

void Surface::OnPointerUp(POINT point) {
  const ElementPtr pressed = m_pressed;
  EndPress();
  if (m_window && GetCapture() == m_window) ReleaseCapture();
  if (!m_window || !pressed) return;
  if (TargetAt(point) == pressed.Get() && IsWindowEnabled(m_window)) {
    pressed->OnClick();
  } else {
    SetHot(nullptr);
  }
}

void Surface::EndPress() {
  m_windowGrip.reset();
  if (const ElementPtr pressed = std::exchange(m_pressed, nullptr)) {
    pressed->ChangeState(0, kStatePressed, true);
  }
}

void Surface::OnWheel(POINT screen, int delta) {
  Revalidate();
  HideToolTip();
  // An open drop-down has the wheel wherever the pointer is.
  if (m_focus && m_focus->Children().empty() && m_focus->OnWheel(delta)) return;
  ScreenToClient(m_window, &screen);
  const POINT point = Scale::Current().ToLogical(screen);
  Element* element = ElementAt(point);
  while (element && !(element->IsEnabled() && element->OnWheel(delta))) {
    element = element->Parent();
  }
  if (element) OnPointerMove(point);
}

void Surface::DismissPopups() {
  HideToolTip();
  if (m_focus) m_focus->Dismiss();
}

Element* Surface::ToolTipOwner() const {
  Element* owner = m_under && m_under->GetSurface() == this ? m_under.Get() : nullptr;
  while (owner && owner->traits.toolTip.IsEmpty()) {
    owner = owner->Parent();
  }
  return owner;
}

void Surface::ShowToolTip() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const Element* owner = ToolTipOwner();
  if (!owner || m_pressed || !CanUse(m_under) || !IsWindowEnabled(m_window) ||
      !Contains(ToScreen(m_under->Rect()), cursor)) {
    return HideToolTip();
  }
  if (m_toolTip && m_toolTipText == owner->traits.toolTip) return;
  HideToolTip();
  m_toolTipText = owner->traits.toolTip;

  const auto text = MakeElement<Text>(L"tool_tip");
  const Style& style = text->OwnStyle();
  const SIZE size = MeasureString(m_toolTipText.View(), style.font, kToolTipWidth);
  const RECT rect{0, 0, size.cx + 2 * style.padding.cx, size.cy + 2 * style.padding.cy};
  text->SetLabel({m_toolTipText});
  text->Place(rect);
  const auto root = MakeElement<Panel>(nullptr);
  root->Place(rect);
  root->Append(*text);

  m_toolTip = CreatePopup(*root);
  if (!m_toolTip) return;
  const HWND window = m_toolTip->Window();
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  m_toolTip->ShowPopupBeside(Moved(kPointerRoom, cursor.x, cursor.y));
}

void Surface::HideToolTip() {
  if (const auto toolTip = std::exchange(m_toolTip, nullptr)) DestroyWindow(toolTip->Window());
}

}  // namespace plexa
