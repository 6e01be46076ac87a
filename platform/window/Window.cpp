#include "platform/window/Window.h"

#include <algorithm>

#include "platform/window/Boundary.h"

namespace {

// A dialog procedure returns its answer to these; to all others it returns "handled".
bool IsAnsweredDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Where a span of `size` starts when centred in [from, to) and kept within [low, high).
LONG Center(LONG size, LONG from, LONG to, LONG low, LONG high) {
  return std::max(low, std::min((from + to - size) / 2, high - size));
}

}  // namespace

CString CWindow::GetText() const {
  const int size = GetWindowTextLengthW(m_hWnd) + 1;
  return FillText(size, [&](wchar_t* out) { GetWindowTextW(m_hWnd, out, size); });
}

void CWindow::ModifyStyle(DWORD remove, DWORD add) {
  const auto style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
  SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~remove) | add));
}

void CWindow::CenterWindow() {
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner && (!IsWindowVisible(owner) || IsIconic(owner))) owner = nullptr;

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT own{};
  if (!GetWindowRect(m_hWnd, &own) ||
      !GetMonitorInfoW(MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST),
                       &monitor)) {
    return;
  }
  const RECT& work = monitor.rcWork;
  RECT over = work;
  if (owner) GetWindowRect(owner, &over);
  SetWindowPos(m_hWnd, nullptr,
               Center(own.right - own.left, over.left, over.right, work.left, work.right),
               Center(own.bottom - own.top, over.top, over.bottom, work.top, work.bottom), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWindowImplRoot::~CWindowImplRoot() {
  if (const HWND window = m_hWnd) {
    Detach();
    ::DestroyWindow(window);
  }
}

CWindowImplRoot* CWindowImplRoot::FromHandle(HWND window) {
  return reinterpret_cast<CWindowImplRoot*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void CWindowImplRoot::Attach(HWND window) {
  m_hWnd = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void CWindowImplRoot::Detach() {
  SetWindowLongPtrW(std::exchange(m_hWnd, nullptr), GWLP_USERDATA, 0);
}

bool CWindowImplRoot::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result) {
  CWindowImplRoot* self = FromHandle(window);
  if (!self) return false;

  const bool handled = CatchAll(false, [&] {
    return self->ProcessWindowMessage(window, message, wParam, lParam, result) != FALSE;
  });
  if (message == WM_NCDESTROY && FromHandle(window) == self) {
    self->Detach();
    CatchAll([&] { self->OnFinalMessage(window); });
  }
  return handled;
}

CWindowImplBase::~CWindowImplBase() {
  if (m_hWnd && m_pfnSubclassed) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSubclassed));
    Detach();
  }
}

bool CWindowImplBase::SubclassWindow(HWND window) {
  if (m_hWnd || !::IsWindow(window)) return false;
  Attach(window);
  m_pfnSubclassed = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
  return true;
}

HWND CWindowImplBase::CreateOfClass(WNDCLASSEXW windowClass, HWND parent, const RECT* rect,
                                    const wchar_t* name, DWORD style, DWORD exStyle) {
  if (m_hWnd) return nullptr;
  m_pfnSubclassed = nullptr;

  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = _Module.GetModuleInstance();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  const RECT at = rect ? *rect : RECT{};
  return CreateWindowExW(exStyle, windowClass.lpszClassName, name, style, at.left, at.top,
                         at.right - at.left, at.bottom - at.top, parent, nullptr,
                         windowClass.hInstance, this);
}

LRESULT CALLBACK CWindowImplBase::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE && !FromHandle(window)) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    static_cast<CWindowImplBase*>(creation->lpCreateParams)->Attach(window);
  }
  const auto* self = static_cast<CWindowImplBase*>(FromHandle(window));
  const WNDPROC next = self && self->m_pfnSubclassed ? self->m_pfnSubclassed : DefWindowProcW;

  LRESULT result = 0;
  const bool handled = Dispatch(window, message, wParam, lParam, result);
  return handled ? result : CallWindowProcW(next, window, message, wParam, lParam);
}

HWND CDialogImpl::Create(HWND owner) {
  if (m_hWnd) return nullptr;
  return CreateDialogParamW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(m_templateId), owner,
                            DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CDialogImpl::DoModal(HWND owner) {
  if (m_hWnd) return -1;
  return DialogBoxParamW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(m_templateId), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialogImpl::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && !FromHandle(window)) {
    reinterpret_cast<CDialogImpl*>(lParam)->Attach(window);
  }
  LRESULT result = 0;
  if (!Dispatch(window, message, wParam, lParam, result)) return FALSE;
  if (IsAnsweredDirectly(message)) return result;
  SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
  return TRUE;
}
