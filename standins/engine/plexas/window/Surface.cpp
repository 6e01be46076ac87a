#include "standins/engine/plexas/window/Surface.h"

#include <commctrl.h>

#include "platform/window/Window.h"
#include "standins/engine/Automation.h"

namespace plexa {
namespace {

constexpr UINT kDescribeTimeoutMs = 10000;

using Surfaces = std::map<HWND, CComPtr<Surface>>;

Surfaces& Attached() {
  return Immortal<Surfaces>();
}

// The procedure that each hooked window had before, until the window is gone.
std::map<HWND, WNDPROC>& Previous() {
  return Immortal<std::map<HWND, WNDPROC>>();
}

WNDPROC PreviousOf(HWND window) {
  const auto found = Previous().find(window);
  return found != Previous().end() ? found->second : DefWindowProcW;
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == WM_NCHITTEST && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
    return HTTRANSPARENT;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

CComPtr<Surface> Surface::Attach(HWND window, Element& root) {
  if (const auto earlier = Attached().find(window); earlier != Attached().end()) {
    CComPtr<Surface>(earlier->second)->Detach();
  }
  const CComPtr<Surface> surface = CComObject<Surface>::Create(root);
  if (!surface || !Hook(window)) return nullptr;
  Attached()[window] = surface;
  surface->m_window = window;

  CWindow(window).ModifyStyle(0, WS_CLIPCHILDREN);
  const RECT size = Scale::Current().ToPixels(root.Rect());
  SetWindowPos(window, nullptr, 0, 0, Width(size), Height(size),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  root.Redraw();
  return surface;
}

CComPtr<Surface> Surface::CreatePopup(Element& root) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PopupProc;
  windowClass.hInstance = GetOwnModule();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPopupClass;
  RegisterClassW(&windowClass);
  const HWND window =
      CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, nullptr,
                      WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
  const CComPtr<Surface> surface = window ? Attach(window, root) : nullptr;
  if (!surface) {
    DestroyWindow(window);
    return nullptr;
  }
  surface->m_isPopup = true;
  SetWindowPos(window, nullptr, 0, 0, Width(root.Rect()), Height(root.Rect()),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return surface;
}

bool Surface::Hook(HWND window) {
  if (Previous().contains(window)) return true;
  SetLastError(ERROR_SUCCESS);
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
  if (!previous && GetLastError() != ERROR_SUCCESS) return false;
  Previous()[window] = previous;
  return true;
}

LRESULT Surface::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(PreviousOf(m_window), m_window, message, wParam, lParam);
}

Surface::Surface(Element& root) : m_root(&root) {
  root.m_surface = this;
}

Surface::~Surface() {
  m_root->m_surface = nullptr;
}

void Surface::Detach() {
  if (!m_window) return;
  DismissPopups();
  SetFocus(nullptr);
  m_under = m_hot = m_hotRow = m_pressed = nullptr;
  const HWND window = std::exchange(m_window, nullptr);
  Attached().erase(window);
  // Unhooked only when nothing has subclassed the window since, which would still call through
  // the hook; the hook then passes everything on.
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  if (current == &WindowProc) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousOf(window)));
    Previous().erase(window);
  }
}

STDMETHODIMP Surface::GetRootElement(IplexaContainer** root) {
  return GiveObject(root, static_cast<IplexaContainer*>(m_root->Interface()));
}

STDMETHODIMP Surface::Update() {
  return Guarded([&] { LayOut(); });
}

STDMETHODIMP Surface::Show(int mode) {
  return Guarded([&] {
    m_root->ChangeStyle(kStyleVisible, 0);
    // The caller of a show with the focus lays the content out next; nobody does after the other.
    if (mode == kShowAndFocus) return FocusFirstStop();
    LayOut();
  });
}

void Surface::LayOut() {
  m_root->Arrange();
  m_root->Redraw();
}

RECT Surface::ToScreen(const RECT& logical) const {
  POINT origin{};
  ClientToScreen(m_window, &origin);
  return Moved(Scale::Current().ToPixels(logical), origin.x, origin.y);
}

void Surface::Invalidate(const RECT& logical) {
  const RECT area = Scale::Current().ToPixels(Intersection(logical, m_root->Rect()));
  if (!m_window || IsEmpty(area) || Contains(m_invalid, area)) return;
  InvalidateRect(m_window, &area, FALSE);
  if (Width(area) * Height(area) > Width(m_invalid) * Height(m_invalid)) m_invalid = area;
}

void Surface::SendSystemCommand(UINT command) const {
  if (m_window) SendMessageW(m_window, WM_SYSCOMMAND, command, 0);
}

void Surface::ShowPopupBeside(const RECT& anchor) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&anchor, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const RECT size = Scale::Current().ToPixels(m_root->Rect());
  const LONG left = std::max(std::min(anchor.left, work.right - Width(size)), work.left);
  const LONG top =
      anchor.bottom + Height(size) <= work.bottom ? anchor.bottom : anchor.top - Height(size);
  SetWindowPos(m_window, HWND_TOPMOST, left, std::max(top, work.top), Width(size), Height(size),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Surface::HidePopup() {
  ShowWindow(m_window, SW_HIDE);
  SetHot(nullptr);
}

LRESULT CALLBACK Surface::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = PreviousOf(window);
  const auto attached = Attached().find(window);
  if (attached != Attached().end()) {
    const CComPtr<Surface> self(attached->second);
    std::optional<LRESULT> result;
    CatchAll([&] { result = self->OnMessage(message, wParam, lParam); });
    if (result) return *result;
    // A sink may have destroyed the window.
    if (!self->m_window && !IsWindow(window)) return 0;
  }
  const LRESULT result = CallWindowProcW(previous, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) Previous().erase(window);
  return result;
}

std::optional<LRESULT> Surface::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT describeMessage = RegisterWindowMessageW(kDescribeMessage);
  if (message == describeMessage) {
    Describe(reinterpret_cast<HWND>(wParam));
    return 0;
  }
  switch (message) {
    case WM_NCCALCSIZE:
      // No frame, whatever the window's style: the layout draws its own.
      return 0;
    case WM_NCPAINT:
      return 0;
    case WM_NCACTIVATE:
      // -1 keeps the system from painting a caption.
      return CallPrevious(message, wParam, -1);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam), Scale::Current().ToPixels(m_root->Rect()));
      return 0;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) OnSize({LOWORD(lParam), HIWORD(lParam)});
      return std::nullopt;
    case WM_DESTROY:
      OnDestroy();
      return std::nullopt;
    case WM_NCDESTROY:
      Resources::Detach(m_window);
      Detach();
      return std::nullopt;
  }
  const std::optional<LRESULT> result = OnPointerMessage(message, wParam, lParam);
  return result || !m_window ? result : OnKeyboardMessage(message, wParam, lParam);
}

void Surface::OnDestroy() {
  std::vector<ElementPtr> elements;
  m_root->Collect(elements);
  for (const ElementPtr& element : elements) {
    element->SendMessageEvent(WM_DESTROY);
  }
}

void Surface::OnSize(SIZE size) {
  const RECT expected = Scale::Current().ToPixels(m_root->Rect());
  if (size.cx == Width(expected) && size.cy == Height(expected)) return;
  const POINT pixels{size.cx, size.cy};
  const POINT logical = m_isPopup ? pixels : Scale::Current().ToLogical(pixels);
  m_root->Place({0, 0, logical.x, logical.y});
}

void Surface::OnPaint() {
  Revalidate();
  const HWND window = m_window;
  PAINTSTRUCT paint{};
  const HDC dc = window ? BeginPaint(window, &paint) : nullptr;
  if (!dc) return;
  const ScopeExit end([&] { EndPaint(window, &paint); });
  m_invalid = {};
  Paint(dc, paint.rcPaint);
}

void Surface::Paint(HDC dc, const RECT& area) {
  Canvas::Render(dc, area, [&](Canvas& canvas) {
    m_root->PaintTree(canvas);
    // The frame lies over the title bar and whatever else reaches the edge.
    canvas.DrawBox(m_root->Rect(), 0, kNoColor, m_root->CurrentLook().border);
  });
}

bool Surface::CanUse(const Element* element) const {
  return m_window && element && element->GetSurface() == this && element->IsUsable();
}

void Surface::Revalidate() {
  if (m_focus && !CanUse(m_focus)) SetFocus(nullptr);
  if (m_focus) m_focus->Arrange();
  if (m_toolTip && !CanUse(m_under)) HideToolTip();
}

void Surface::Describe(HWND asker) {
  Revalidate();
  m_root->Arrange();
  std::vector<ElementPtr> elements;
  m_root->Collect(elements);

  std::string bytes;
  for (const ElementPtr& element : elements) {
    ElementRecord record{};
    record.id = element->traits.id;
    record.rect = Scale::Current().ToPixels(element->Rect());
    record.visible = element->IsShown();
    record.enabled = element->IsEnabled();
    record.focused = element->IsFocused();
    const bool readable = record.visible && !element->IsCovered();
    record.exposed = readable;
    for (const Element* above = element->Parent(); above; above = above->Parent()) {
      ++record.depth;
      if (above->HasRows()) record.exposed &= Contains(above->Rect(), Center(element->Rect()));
    }
    const CString text = readable ? element->VisibleText() : CString();
    record.check = readable ? element->CheckState() : kUnchecked;
    record.textLength = text.GetLength();
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    bytes.append(reinterpret_cast<const char*>(text.GetString()),
                 text.GetLength() * sizeof(wchar_t));
  }
  COPYDATASTRUCT answer{0, static_cast<DWORD>(bytes.size()), bytes.data()};
  SendMessageTimeoutW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window),
                      reinterpret_cast<LPARAM>(&answer), SMTO_BLOCK, kDescribeTimeoutMs, nullptr);
}

}  // namespace plexa
