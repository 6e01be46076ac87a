// What elements look like, and the named themes through which the program reaches that.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <optional>

#include "standins/engine/plexas/draw/Canvas.h"

namespace plexa {

// In the order in which one overrides another.
enum Condition { kNormal, kWhenChecked, kWhenFocused, kWhenHot, kWhenPressed, kWhenDisabled };
constexpr int kConditionCount = kWhenDisabled + 1;
using Conditions = unsigned;

constexpr Conditions If(bool holds, Condition condition) {
  return holds ? 1u << condition : 0;
}

struct Look {
  Color text, icon, fill, border, line, bar;
};

struct Style {
  enum Part { kText, kIcon, kFill, kBorder, kLine, kBar, kPartCount };

  // Takes over the attributes that belong to a style. False when the node has none.
  bool ReadAttributes(pugi::xml_node node, const CString& file);

  Look GetLook(Conditions conditions = 0) const;

  FontSpec font;
  bool hasOwnFont = false;  // One that it does not take from the default style.
  Align align = Align::kLeft;
  bool wrap = false;
  bool iconAbove = false;
  bool handCursor = false;
  SIZE padding{};
  int radius = 0;
  CString rowStyle;
  std::array<std::array<std::optional<Color>, kPartCount>, kConditionCount> colors{};
};

// A theme lives as long as the process, and a theme file that is read again changes it in place.
class Theme : public CComObjectRoot, public IDispatchImpl<IplexaTheme> {
 public:
  static Theme* Find(const wchar_t* name);
  // One that is not defined yet looks like the default.
  static Theme& Get(const wchar_t* name);
  static Theme& Default() { return Get(L"default"); }

  // From a <Color> and a <Style> node.
  static void DefineColor(pugi::xml_node node, const CString& file);
  static void Define(pugi::xml_node node, const CString& file);

  explicit Theme(const CString& name) : m_name(name) {}

  BEGIN_COM_MAP(Theme)
    COM_INTERFACE_ENTRY(IplexaTheme)
  END_COM_MAP()

  STDMETHODIMP GetName(BSTR* name) override { return GiveText(name, m_name); }
  STDMETHODIMP SetFont(BSTR face, int size, BOOL bold, BOOL italic, BOOL underline) override;
  STDMETHODIMP SetBackground(COLORREF color, BOOL opaque) override;
  STDMETHODIMP SetTextColor(COLORREF color) override;
  STDMETHODIMP SetStateColors(COLORREF hot, COLORREF pressed, COLORREF disabled) override;

  const Style& GetStyle() const { return m_style; }

 private:
  CString m_name;
  Style m_style;
};

inline Look GetLookOf(const wchar_t* theme, Conditions conditions = 0) {
  return Theme::Get(theme).GetStyle().GetLook(conditions);
}

}  // namespace plexa
