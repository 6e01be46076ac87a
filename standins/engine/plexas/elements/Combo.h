#pragma once

#include "standins/engine/plexas/elements/List.h"

namespace plexa {

// The program fills the drop-down with a list, and closes it once an item has reported a choice.
// The drop-down never takes the keyboard: the combo box keeps the focus and works the list.
class Combo : public ElementImpl<IplexaCombo> {
 public:
  ~Combo() override;

  HRESULT InternalQueryInterface(REFIID iid, void** out);

  STDMETHODIMP SetText(BSTR text) override;
  STDMETHODIMP GetText(BSTR* text) override { return GiveText(text, m_text); }
  STDMETHODIMP ShowDropDown(BOOL show) override;

  CString VisibleText() const override { return m_text; }

 private:
  void Paint(Canvas& canvas) override;
  bool IsOpaque() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool TakesFocus() const override { return true; }
  void OnPress(POINT) override { ShowDropDown(!IsOpen()); }
  void OnClick() override {}
  bool OnKey(UINT key) override;
  bool OnWheel(int delta) override;
  void OnFocusChanged(bool) override { Dismiss(); }
  void Dismiss() override;

  bool IsOpen() const { return m_dropDown && IsWindowVisible(m_dropDown->Window()); }
  List* Items() const;

  CString m_text;
  CComPtr<Surface> m_dropDown;
};

}  // namespace plexa
