/*
 * Formats dotted versions and times for display. Both version functions split at the dots first
 * but treat odd input differently: one returns nothing, the other the input itself.
 */
#include "update/version/VersionText.h"

#include <ctime>
#include <ranges>

namespace {

constexpr size_t kVersionComponents = 4;

// Empty parts are kept: "6..2" gives three components.
std::vector<CString> SplitAtDots(const CString& version) {
  std::vector<CString> components;
  for (const auto part : std::views::split(version.View(), L'.')) {
    components.emplace_back(std::wstring_view(part.begin(), part.end()));
  }
  return components;
}

// The word that follows the number with which the text begins.
CString GetSuffix(const CString& text) {
  wchar_t* end = nullptr;
  wcstol(text, &end, 10);
  // No leading number means no suffix; "1001 beta x" gives "beta".
  if (end == text.GetString()) return {};
  const CString rest = CString(end).TrimLeft();
  return rest.Left(static_cast<int>(wcscspn(rest, L" \t")));
}

CString FormatLocal(const wchar_t* format, __time64_t seconds) {
  const tm* local = seconds < 0 ? nullptr : _localtime64(&seconds);
  if (!local) return {};
  // The date format uses just the first three values and ignores the rest.
  return FormatText(format, local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                    local->tm_hour, local->tm_min, local->tm_sec);
}

}  // namespace

CString FormatDisplayVersion(const CString& version) {
  const auto parts = SplitAtDots(version);
  if (parts.size() != kVersionComponents) return {};

  CString text = parts[0] + L"." + parts[1];
  if (_wtoi(parts[2]) > 0) text += L"." + parts[2];
  return text + GetSuffix(parts[3]);
}

CString FormatMainVersion(const CString& version) {
  auto parts = SplitAtDots(version);
  // Dropped before the count, so "6..0.2.1001" still has four parts and gives "2.1001".
  std::erase(parts, CString());
  if (parts.size() < kVersionComponents) return version;
  return FormatText(L"%d.%s", _wtoi(parts[2]), parts[3]);
}

CString FormatLocalDate(int64_t seconds) {
  return FormatLocal(L"%04d-%02d-%02d", seconds);
}

CString FormatLocalDateTime(int64_t seconds) {
  return FormatLocal(L"%04d-%02d-%02d %02d:%02d:%02d", seconds);
}
