// The elements that show a text beside or under an image: texts and buttons.
#pragma once

#include "standins/engine/plexas/elements/ElementImpl.h"

namespace plexa {

struct Label {
  static constexpr int kGap = 6;

  // Within `area`, with the element's font, alignment and state.
  void Paint(Canvas& canvas, const Element& owner, const Look& look, const RECT& area,
             bool wrap) const;

  CString text;
  ImageId image = 0;
};

// The largest rectangle in the middle of `area` that has the proportions of `size` and is no
// larger.
RECT FitInto(const RECT& area, SIZE size);

class Text : public ElementImpl<Iplexa> {
 public:
  STDMETHODIMP SetText(BSTR text) override;
  STDMETHODIMP GetText(BSTR* text) override { return GiveText(text, m_label.text); }
  STDMETHODIMP SetNotify(BOOL notify) override;
  STDMETHODIMP SetTextInset(int horizontal, int vertical) override;
  STDMETHODIMP SetCursor(HCURSOR cursor) override { return Give(&traits.cursor, cursor); }
  STDMETHODIMP SetTheme(IplexaTheme* theme) override { return Recolor(theme); }

  void SetLabel(const Label& label) { m_label = label; }
  // From now on a text that is set names an image file, which takes the place of the label.
  void ShowTextsAsPictures() { m_textNamesPicture = true; }
  CString VisibleText() const override { return m_label.text; }

 private:
  void Paint(Canvas& canvas) override;
  bool TakesFocus() const override;

  SIZE Padding() const { return m_inset.value_or(OwnStyle().padding); }
  bool Wraps() const;
  void FitToText();

  Label m_label;
  std::optional<SIZE> m_inset;
  bool m_sizesToText = false;
  bool m_textNamesPicture = false;
  ImageId m_namedPicture = 0;
};

class Button : public ElementImpl<IplexaButton> {
 public:
  // The two are drawn with strokes, so a title bar needs no image.
  enum class Glyph { kNone, kClose, kMinimize };

  STDMETHODIMP SetText(BSTR text) override;
  STDMETHODIMP GetText(BSTR* text) override { return GiveText(text, m_label.text); }
  STDMETHODIMP SetKind(int kind) override { return Give(&m_kind, kind); }
  STDMETHODIMP GetKind(int* kind) override { return Give(kind, m_kind); }
  STDMETHODIMP SetCheck(int state) override;
  STDMETHODIMP GetCheck(short* state) override { return Give(state, m_check); }
  STDMETHODIMP SetImage(ImageId image) override;
  STDMETHODIMP SetCursor(HCURSOR cursor) override { return Give(&traits.cursor, cursor); }
  STDMETHODIMP SetTheme(IplexaTheme* theme) override { return Recolor(theme); }

  // A click also sends the window this SC_ command.
  void SetSystemCommand(UINT command, Glyph glyph = Glyph::kNone);
  CString VisibleText() const override { return m_label.text; }
  int CheckState() const override { return m_check; }

 private:
  void Paint(Canvas& canvas) override;
  bool IsOpaque() const override { return AlphaOf(OwnStyle().GetLook().fill) == kOpaque; }
  bool TakesPointer() const override { return true; }
  bool TakesFocus() const override { return m_glyph == Glyph::kNone; }
  bool TakesFocusOnPress() const override { return false; }
  void OnClick() override;
  bool OnKey(UINT key) override;

  // The buttons of this kind that have this parent.
  std::vector<Button*> Group();
  void MoveWithinGroup(int step);

  Label m_label;
  int m_kind = kPushButton;
  int m_check = kUnchecked;
  UINT m_systemCommand = 0;
  Glyph m_glyph = Glyph::kNone;
};

}  // namespace plexa
