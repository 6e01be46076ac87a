// Fonts, and fitting a text into the room that it has. Sizes are in pixels.
#pragma once

#include <string_view>
#include <vector>

#include "platform/window/Handles.h"
#include "standins/engine/plexas/Common.h"

namespace plexa {

struct FontSpec {
  auto operator<=>(const FontSpec&) const = default;

  int size = 13;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  CString face = L"微软雅黑";
};

// Whether a line that is too long may go on to the next before its character `at`.
bool CanBreakBefore(std::wstring_view line, size_t at);

// Fonts are shared, and live as long as the process.
class Font : public CComObjectRoot, public IDispatchImpl<IplexaFont> {
 public:
  // In logical units, and as it is painted.
  static Font& Get(const FontSpec& spec);
  static Font& GetScaled(const FontSpec& spec);

  explicit Font(const FontSpec& spec);

  BEGIN_COM_MAP(Font)
    COM_INTERFACE_ENTRY(IplexaFont)
  END_COM_MAP()

  STDMETHODIMP GetHandle(HFONT* font) override { return Give(font, Handle()); }

  HFONT Handle() const { return m_font.get(); }
  int LineHeight() const { return m_lineHeight; }
  // From one line of a wrapped text to the next.
  int LinePitch() const { return std::max(m_lineHeight, m_size * 3 / 2); }

  int Measure(std::wstring_view text) const;

  // The text on one line, ending in an ellipsis when it is wider than `width`.
  std::wstring Shorten(std::wstring_view text, int width) const;

  // At most `maxLines` lines. The last one holds all that is left, and so may be too wide.
  std::vector<std::wstring_view> Wrap(std::wstring_view text, int width, size_t maxLines) const;

 private:
  HDC MeasuringDC() const;
  size_t CountFitting(std::wstring_view text, int width) const;

  UniqueGdi<HFONT> m_font;
  int m_size;
  int m_lineHeight = 0;
};

}  // namespace plexa
