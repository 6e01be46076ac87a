#include "standins/engine/plexas/skin/Style.h"

#include <charconv>
#include <map>

#include "standins/engine/plexas/skin/Xml.h"

namespace plexa {
namespace {

constexpr const char* kPartNames[] = {"color", "iconColor", "fill", "border", "line", "bar"};
constexpr const char* kConditionNames[] = {"", "Checked", "Focused", "Hot", "Pressed", "Disabled"};
constexpr int kMaxFontSize = 200;

using Palette = std::map<std::string, Color, std::less<>>;
using Themes = std::map<std::wstring, CComObjectGlobal<Theme>, std::less<>>;

std::optional<Color> ParseColor(std::string_view text, const CString& file) {
  if (text == "none") return kNoColor;
  const Palette& palette = Immortal<Palette>();
  if (const auto named = palette.find(text); named != palette.end()) return named->second;

  const char* end = text.data() + text.size();
  Color value = 0;
  if (text.starts_with('#') && std::from_chars(text.data() + 1, end, value, 16).ptr == end) {
    if (text.size() == sizeof "RRGGBB") return kBlack | value;
    if (text.size() == sizeof "RRGGBBAA") return value >> 8 | value << 24;
  }
  ReportFault(file, L"unknown colour " + FromUtf8(text));
  return std::nullopt;
}

bool ReadColors(pugi::xml_node node, std::span<std::optional<Color>> colors, const CString& file) {
  bool found = false;
  for (int part = 0; part < Style::kPartCount; ++part) {
    if (const auto attribute = node.attribute(kPartNames[part])) {
      colors[part] = ParseColor(attribute.value(), file);
      found = true;
    }
  }
  return found;
}

}  // namespace

bool Style::ReadAttributes(pugi::xml_node node, const CString& file) {
  bool found = false;
  const auto read = [&](const char* name) {
    const auto attribute = node.attribute(name);
    found |= !attribute.empty();
    return attribute;
  };
  if (const auto face = read("font")) font.face = FromUtf8(face.value());
  font.size = std::clamp(read("fontSize").as_int(font.size), 1, kMaxFontSize);
  font.bold = read("bold").as_bool(font.bold);
  font.underline = read("underline").as_bool(font.underline);
  hasOwnFont |= found;

  if (const std::string_view name = read("align").value(); !name.empty()) {
    align = name == "center" ? Align::kCenter : name == "right" ? Align::kRight : Align::kLeft;
  }
  if (const std::string_view name = read("cursor").value(); !name.empty()) {
    handCursor = name == "hand";
  }
  if (const auto numbers = ParseNumbers<2>(read("padding").value())) {
    padding = {(*numbers)[0], (*numbers)[1]};
  }
  if (const auto name = read("rows")) rowStyle = FromUtf8(name.value());
  wrap = read("wrap").as_bool(wrap);
  iconAbove = read("iconAbove").as_bool(iconAbove);
  radius = read("radius").as_int(radius);
  return ReadColors(node, colors[kNormal], file) || found;
}

Look Style::GetLook(Conditions conditions) const {
  auto parts = colors[kNormal];
  for (int condition = kNormal + 1; condition < kConditionCount; ++condition) {
    if (!(conditions >> condition & 1)) continue;
    for (int part = 0; part < kPartCount; ++part) {
      if (colors[condition][part]) parts[part] = colors[condition][part];
    }
  }
  const Color text = parts[kText].value_or(kBlack);
  return {text,
          parts[kIcon].value_or(text),
          parts[kFill].value_or(kNoColor),
          parts[kBorder].value_or(kNoColor),
          parts[kLine].value_or(kNoColor),
          parts[kBar].value_or(kNoColor)};
}

Theme* Theme::Find(const wchar_t* name) {
  auto& themes = Immortal<Themes>();
  const auto found = themes.find(std::wstring_view(name ? name : L""));
  return found == themes.end() ? nullptr : &found->second;
}

Theme& Theme::Get(const wchar_t* name) {
  if (Theme* known = Find(name)) return *known;
  const CString key(name);
  Theme& theme = Immortal<Themes>().try_emplace(key.GetString(), key).first->second;
  theme.m_style = Default().m_style;
  return theme;
}

void Theme::DefineColor(pugi::xml_node node, const CString& file) {
  if (const auto color = ParseColor(node.attribute("value").value(), file)) {
    Immortal<Palette>()[node.attribute("name").value()] = *color;
  }
}

void Theme::Define(pugi::xml_node node, const CString& file) {
  const CString baseName = TextOf(node, "base");
  const Theme* base = baseName.IsEmpty() ? &Default() : Find(baseName);
  if (!base) ReportFault(file, L"unknown style " + baseName);

  Style style = (base ? *base : Default()).m_style;
  style.ReadAttributes(node, file);
  for (int condition = kNormal + 1; condition < kConditionCount; ++condition) {
    ReadColors(node.child(kConditionNames[condition]), style.colors[condition], file);
  }
  Theme& theme = Get(TextOf(node, "name"));
  if (&theme == &Default()) style.hasOwnFont = false;
  theme.m_style = std::move(style);
}

STDMETHODIMP Theme::SetFont(BSTR face, int size, BOOL bold, BOOL italic, BOOL underline) {
  constexpr int kPixelsPerInch = 96;
  constexpr int kPointsPerInch = 72;
  const int pixels = MulDiv(size, kPixelsPerInch, kPointsPerInch);
  if (pixels < 1 || pixels > kMaxFontSize) return E_INVALIDARG;
  return Guarded([&] {
    m_style.font = {pixels, bold != FALSE, italic != FALSE, underline != FALSE, face};
    m_style.hasOwnFont = true;
  });
}

STDMETHODIMP Theme::SetBackground(COLORREF color, BOOL opaque) {
  m_style.colors[kNormal][Style::kFill] = opaque ? FromColorRef(color) : kNoColor;
  return S_OK;
}

STDMETHODIMP Theme::SetTextColor(COLORREF color) {
  m_style.colors[kNormal][Style::kText] = FromColorRef(color);
  return S_OK;
}

STDMETHODIMP Theme::SetStateColors(COLORREF hot, COLORREF pressed, COLORREF disabled) {
  m_style.colors[kWhenHot][Style::kText] = FromColorRef(hot);
  m_style.colors[kWhenPressed][Style::kText] = FromColorRef(pressed);
  m_style.colors[kWhenDisabled][Style::kText] = FromColorRef(disabled);
  return S_OK;
}

}  // namespace plexa
