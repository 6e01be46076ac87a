// The content of one window: it stands in front of the window's own procedure, paints the element
// tree and hands it the input. SurfacePointer.cpp and SurfaceKeyboard.cpp hold the latter.
#pragma once

#include <optional>

#include "standins/engine/plexas/elements/Element.h"

namespace plexa {

class Surface : public CComObjectRoot, public IDispatchImpl<IplexaDropDown> {
 public:
  // The window takes the size of `root`, a container, and keeps the surface alive.
  static CComPtr<Surface> Attach(HWND window, Element& root);

  // A hidden window of the engine's own that is never activated. Its creator destroys it. Whoever
  // sizes it does so in logical units.
  static CComPtr<Surface> CreatePopup(Element& root);

  explicit Surface(Element& root);
  ~Surface();

  BEGIN_COM_MAP(Surface)
    COM_INTERFACE_ENTRY(IplexaWindow)
    COM_INTERFACE_ENTRY(IplexaDropDown)
    COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHODIMP GetRootElement(IplexaContainer** root) override;
  STDMETHODIMP GetWindow(HWND* window) override { return Give(window, m_window); }
  STDMETHODIMP Update() override;
  STDMETHODIMP Show(int mode) override;

  // Null once the window is gone.
  HWND Window() const { return m_window; }
  Element& Root() const { return *m_root; }
  RECT ToScreen(const RECT& logical) const;
  void Invalidate(const RECT& logical);
  void SendSystemCommand(UINT command) const;

  // Under `anchor`, a rectangle of the screen, or above it when there is no room.
  void ShowPopupBeside(const RECT& anchor);
  void HidePopup();

  Element* Focus() const { return m_focus; }
  void SetFocus(Element* element);
  // The focus ring appears with the first use of the keyboard.
  bool ShowsFocus() const { return m_showsFocus; }
  bool IsReportingPointer() const { return m_reportingPointer; }

  bool closesOnEscape = false;

 private:
  // Stands in front of the window's own procedure for as long as the window exists, since
  // whatever subclassed it later may still call through; it passes everything on once the surface
  // has gone. (The common controls' subclassing would ask the system for a window property at
  // every message, which costs a call to the server each time.)
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static bool Hook(HWND window);
  // The window's own procedure, with the message.
  LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const;
  // Nothing when the window's own procedure is to get the message too.
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
  void LayOut();
  void OnDestroy();
  void OnSize(SIZE size);
  void OnPaint();
  void Paint(HDC dc, const RECT& area);
  void Describe(HWND asker);
  bool CanUse(const Element* element) const;
  // Takes the focus from an element that has since been hidden, disabled, covered or removed.
  void Revalidate();

  std::optional<LRESULT> OnPointerMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The element that gets the pointer's input, and the one that the pointer lies on.
  Element* TargetAt(POINT point) const;
  Element* ElementAt(POINT point) const;
  void OnPointerMove(POINT point);
  void OnPointerDown(POINT point);
  void OnPointerUp(POINT point);
  void OnWheel(POINT screen, int delta);
  void SetHot(Element* element);
  void ReportPointer(Element& element, UINT code);
  void ShowCursor() const;
  void EndPress();
  void DismissPopups();
  Element* ToolTipOwner() const;
  void ShowToolTip();
  void HideToolTip();

  std::optional<LRESULT> OnKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnKeyDown(UINT key);
  std::vector<ElementPtr> TabStops() const;
  void FocusFirstStop();
  void MoveFocus(bool backward);
  void GiveKeyboardToFocus() const;

  LiveObject m_live;
  const ElementPtr m_root;
  HWND m_window = nullptr;
  bool m_isPopup = false;
  RECT m_invalid{};  // Pixels that are known to await painting.

  ElementPtr m_focus;
  bool m_showsFocus = false;

  ElementPtr m_under;
  ElementPtr m_hot;
  ElementPtr m_hotRow;
  ElementPtr m_pressed;
  std::optional<POINT> m_windowGrip;  // Where the window is held while it is dragged, in pixels.
  bool m_reportingPointer = false;
  CComPtr<Surface> m_toolTip;
  CString m_toolTipText;
};

}  // namespace plexa
