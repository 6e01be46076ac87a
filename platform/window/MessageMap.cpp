#include "platform/window/MessageMap.h"

namespace {

bool IsColorRequest(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

HWND FindNotifyingControl(UINT message, LPARAM lParam) {
  if (!lParam) return nullptr;
  if (message == WM_COMMAND || IsColorRequest(message)) return reinterpret_cast<HWND>(lParam);
  if (message == WM_NOTIFY) return reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
  if (message == WM_DRAWITEM) return reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
  return nullptr;
}

}  // namespace

bool ReflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const HWND control = FindNotifyingControl(message, lParam);
  if (!control || control == parent) return false;
  result = SendMessageW(control, OCM__BASE + message, wParam, lParam);
  // A control that knows nothing of reflection gives no brush; the parent's default then holds.
  return result != 0 || !IsColorRequest(message);
}

bool HandleReflectionByDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result) {
  if (message < OCM__BASE || message >= OCM__BASE + WM_USER) return false;
  result = DefWindowProcW(control, message - OCM__BASE, wParam, lParam);
  return true;
}
