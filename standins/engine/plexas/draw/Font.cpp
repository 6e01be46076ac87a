#include "standins/engine/plexas/draw/Font.h"

#include <map>

#include "standins/engine/plexas/draw/Geometry.h"

namespace plexa {
namespace {

constexpr std::wstring_view kEllipsis = L"…";
constexpr std::wstring_view kNeverStartsLine = L"，。、；：！？）》”’,.;:!?)";

bool IsInWord(wchar_t character) {
  return character < 0x80 && IsCharAlphaNumericW(character);
}

// Where a line of which `fitting` characters fit is best broken.
size_t FindBreak(std::wstring_view line, size_t fitting) {
  for (size_t at = fitting; at > 0; --at) {
    if (CanBreakBefore(line, at)) return at;
  }
  return std::max<size_t>(fitting, 1);
}

struct Measuring {
  UniqueMemoryDC dc{CreateCompatibleDC(nullptr)};
  HFONT selected = nullptr;
};

}  // namespace

bool CanBreakBefore(std::wstring_view line, size_t at) {
  if (at == 0 || at >= line.size()) return false;
  const bool splitsWord = IsInWord(line[at - 1]) && IsInWord(line[at]);
  return !splitsWord && !IS_LOW_SURROGATE(line[at]) &&
         kNeverStartsLine.find(line[at]) == std::wstring_view::npos;
}

Font& Font::Get(const FontSpec& spec) {
  auto& fonts = Immortal<std::map<FontSpec, CComObjectGlobal<Font>>>();
  return fonts.try_emplace(spec, spec).first->second;
}

Font& Font::GetScaled(const FontSpec& spec) {
  const int size = Scale::Current().Length(spec.size);
  if (size == spec.size) return Get(spec);
  FontSpec scaled = spec;
  scaled.size = size;
  return Get(scaled);
}

// The character set makes a system without the face pick another Chinese one.
Font::Font(const FontSpec& spec)
    : m_font(CreateFontW(-spec.size, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic,
                         spec.underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, spec.face)),
      m_size(spec.size) {
  TEXTMETRICW metrics{};
  m_lineHeight = GetTextMetricsW(MeasuringDC(), &metrics) ? metrics.tmHeight : spec.size;
}

HDC Font::MeasuringDC() const {
  auto& measuring = Immortal<Measuring>();
  if (std::exchange(measuring.selected, Handle()) != Handle()) {
    SelectObject(measuring.dc.get(), Handle());
  }
  return measuring.dc.get();
}

int Font::Measure(std::wstring_view text) const {
  SIZE size{};
  GetTextExtentPoint32W(MeasuringDC(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

size_t Font::CountFitting(std::wstring_view text, int width) const {
  if (width <= 0) return 0;
  // No character is narrower than a pixel, which bounds the work for a text of any length.
  const int length = static_cast<int>(std::min<size_t>(text.size(), width));
  int fitting = 0;
  SIZE size{};
  GetTextExtentExPointW(MeasuringDC(), text.data(), length, width, &fitting, nullptr, &size);
  return fitting;
}

std::wstring Font::Shorten(std::wstring_view text, int width) const {
  std::wstring line(text.substr(0, std::max(width, 0) + 1));
  std::ranges::replace_if(
      line, [](wchar_t character) { return character < L' '; }, L' ');
  const bool surelyFits = std::ssize(line) * (m_size + 1) <= width;
  if (surelyFits || CountFitting(line, width) == line.size()) return line;

  size_t kept = CountFitting(line, width - Measure(kEllipsis));
  if (kept > 0 && IS_HIGH_SURROGATE(line[kept - 1])) --kept;
  line.resize(kept);
  return line.append(kEllipsis);
}

std::vector<std::wstring_view> Font::Wrap(std::wstring_view text, int width,
                                          size_t maxLines) const {
  std::vector<std::wstring_view> lines;
  while (!text.empty() && lines.size() + 1 < maxLines) {
    std::wstring_view line = text.substr(0, text.find_first_of(L"\r\n"));
    const size_t fitting = CountFitting(line, width);
    if (fitting < line.size()) line = line.substr(0, FindBreak(line, fitting));
    lines.push_back(line);
    text.remove_prefix(line.size());
    for (const wchar_t separator : {L' ', L'\r', L'\n'}) {
      if (text.starts_with(separator)) text.remove_prefix(1);
    }
  }
  if (!text.empty()) lines.push_back(text);
  return lines;
}

}  // namespace plexa
