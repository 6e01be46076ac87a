#pragma once

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <optional>

#include "platform/window/File.h"
#include "standins/engine/plexas/Common.h"

namespace plexa {

// The file's <Layout> node; an empty one, after a report, when there is none.
inline pugi::xml_node LoadLayoutFile(const CString& file, pugi::xml_document& document) {
  const std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) {
    ReportFault(file, L"cannot be read");
    return {};
  }
  const pugi::xml_parse_result parsed = document.load_buffer(bytes->data(), bytes->size());
  if (!parsed) {
    ReportFault(
        file, FormatText(L"%hs at byte %d", parsed.description(), static_cast<int>(parsed.offset)));
    return {};
  }
  const pugi::xml_node layout = document.child("Layout");
  if (!layout) ReportFault(file, L"has no <Layout>");
  return layout;
}

inline CString TextOf(pugi::xml_node node, const char* attribute) {
  return FromUtf8(node.attribute(attribute).value());
}

// Exactly that many coordinates with commas between them.
template <size_t kCount>
std::optional<std::array<short, kCount>> ParseNumbers(std::string_view text) {
  std::array<short, kCount> numbers{};
  const char* next = text.data();
  const char* const end = next + text.size();
  for (size_t index = 0; index < kCount; ++index) {
    if (index > 0 && (next == end || *next++ != ',')) return std::nullopt;
    next = std::find_if(next, end, [](char character) { return character != ' '; });
    const auto [rest, error] = std::from_chars(next, end, numbers[index]);
    if (error != std::errc()) return std::nullopt;
    next = rest;
  }
  return next == end ? std::optional(numbers) : std::nullopt;
}

}  // namespace plexa
