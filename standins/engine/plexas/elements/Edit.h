#pragma once

#include "standins/engine/plexas/elements/ElementImpl.h"

namespace plexa {

// A field for one line or, read-only and in a style that wraps, for several. The system's edit
// control lies on it for as long as it has the focus; the rest of the time it is painted like any
// other element, so it can be covered like any other.
class Edit : public ElementImpl<IplexaEdit> {
 public:
  // Of the system's control, among the children of the host window.
  static constexpr UINT_PTR kControlId = 0x7FF0;

  STDMETHODIMP SetText(BSTR text) override;
  STDMETHODIMP GetText(BSTR* text) override { return GiveText(text, m_text); }
  STDMETHODIMP SetMaxLength(int characters) override;

  CString VisibleText() const override;

  // What the control tells the host window.
  void OnControlChanged();
  HBRUSH OnControlColor(HDC dc) const;

  CString hint;
  ImageId icon = 0;
  bool readOnly = false;

 private:
  void Paint(Canvas& canvas) override;
  bool IsOpaque() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool TakesFocus() const override { return true; }
  HCURSOR Cursor() const override { return LoadCursorW(nullptr, IDC_IBEAM); }
  void OnPress(POINT point) override;
  void OnClick() override {}
  bool OnKey(UINT key) override;
  void OnFocusChanged(bool focused) override;
  HWND FocusWindow() const override { return m_control; }
  void Arrange() override;
  void OnStyleExChanged() override { Configure(); }

  // In front of the control's own procedure, which `m_controlProc` keeps; the control's user data
  // names the element.
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  bool Wraps() const { return readOnly && OwnStyle().wrap; }
  void FillControl();
  void Configure();
  void PaintHintOnControl();
  RECT TextArea() const;

  CString m_text;
  int m_maxLength = 0;
  HWND m_control = nullptr;  // While it exists the window holds a reference of this element.
  WNDPROC m_controlProc = nullptr;
  RECT m_controlRect{};
};

}  // namespace plexa
