// The focus and the keys. The window asks for every key, so it works the same with and without
// IsDialogMessage in the loop.
#include "standins/engine/plexas/elements/Edit.h"
#include "standins/engine/plexas/elements/List.h"
#include "standins/engine/plexas/window/Surface.h"

namespace plexa {
namespace {

bool IsRepeatedAction(WPARAM key, LPARAM flags) {
  return (HIWORD(flags) & KF_REPEAT) && (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE);
}

}  // namespace

// A window without an edit starts on the element that is numbered first, if there is one.
void Surface::FocusFirstStop() {
  const std::vector<ElementPtr> stops = TabStops();
  auto first = std::ranges::find_if(
      stops, [](const ElementPtr& stop) { return dynamic_cast<Edit*>(stop.Get()); });
  if (first == stops.end() && !stops.empty() && stops[0]->traits.tabOrder) first = stops.begin();
  if (first != stops.end()) SetFocus(*first);
}

std::optional<LRESULT> Surface::OnKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = m_focus ? m_focus->FocusWindow() : nullptr;
  Edit* const sender = control && reinterpret_cast<HWND>(lParam) == control
                           ? static_cast<Edit*>(m_focus.Get())
                           : nullptr;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      // A key that is held down would act again on whatever its first action brings up.
      if (!IsWindowEnabled(m_window) || IsRepeatedAction(wParam, lParam) ||
          OnKeyDown(static_cast<UINT>(wParam))) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (!m_focus) break;
      if (control) ::SetFocus(control);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) != Edit::kControlId || !lParam) break;
      if (sender && HIWORD(wParam) == EN_CHANGE) sender->OnControlChanged();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (!sender) break;
      return reinterpret_cast<LRESULT>(sender->OnControlColor(reinterpret_cast<HDC>(wParam)));
  }
  return std::nullopt;
}

bool Surface::OnKeyDown(UINT key) {
  const bool hadFocus = m_focus != nullptr;
  Revalidate();
  HideToolTip();
  // The key was meant for an element that can no longer take it.
  if (hadFocus && !m_focus && key != VK_TAB) return true;

  if (key == VK_TAB || (key >= VK_LEFT && key <= VK_DOWN)) {
    if (!std::exchange(m_showsFocus, true) && m_focus) m_focus->Redraw();
  }
  if (key == VK_TAB) {
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  for (ElementPtr element = m_focus; element; element = element->Parent()) {
    if (element->OnKey(key) || !m_window) return true;
  }
  if (key != VK_ESCAPE || !closesOnEscape) return false;
  SendSystemCommand(SC_CLOSE);
  return true;
}

std::vector<ElementPtr> Surface::TabStops() const {
  m_root->Arrange();
  std::vector<ElementPtr> stops;
  m_root->Collect(stops);
  std::erase_if(stops,
                [&](const ElementPtr& stop) { return !stop->TakesFocus() || !CanUse(stop); });
  std::ranges::stable_sort(stops, {}, [](const ElementPtr& stop) {
    return stop->traits.tabOrder > 0 ? stop->traits.tabOrder : INT_MAX;
  });
  return stops;
}

void Surface::MoveFocus(bool backward) {
  std::vector<ElementPtr> stops = TabStops();
  if (backward) std::ranges::reverse(stops);
  auto next = std::ranges::find(stops, m_focus.Get(), &ElementPtr::Get);
  next = next == stops.end() ? stops.begin() : next + 1;

  if (next == stops.end()) {
    // After the elements come the controls that the window itself has.
    SetFocus(nullptr);
    const HWND control = m_window ? GetNextDlgTabItem(m_window, nullptr, backward) : nullptr;
    if (control && control != m_window) ::SetFocus(control);
    if ((control && control != m_window) || stops.empty()) return;
    next = stops.begin();
  }
  SetFocus(*next);
  const Element* row = (*next)->EnclosingRow();
  if (auto* list = row ? dynamic_cast<List*>(row->Parent()) : nullptr) list->ScrollIntoView(*row);
}

void Surface::SetFocus(Element* element) {
  if (element == m_focus.Get() || (element && !CanUse(element))) return;
  const ElementPtr next(element);
  const ElementPtr previous = std::exchange(m_focus, nullptr);
  if (previous) {
    if (const HWND control = previous->FocusWindow(); control && GetFocus() == control) {
      ::SetFocus(m_window);
    }
    previous->OnFocusChanged(false);
    previous->Redraw();
  }
  if (!CanUse(next) || m_focus) return;
  m_focus = next;
  next->OnFocusChanged(true);
  next->Redraw();
  GiveKeyboardToFocus();
}

// A window that is not active does not take the keyboard; it gets WM_SETFOCUS when it is.
void Surface::GiveKeyboardToFocus() const {
  if (!m_focus || GetActiveWindow() != m_window) return;
  ::SetFocus(m_focus->FocusWindow() ? m_focus->FocusWindow() : m_window);
}

}  // namespace plexa
