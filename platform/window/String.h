#pragma once

#include <windows.h>

#include <compare>
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Bytes in some code page; they exist only at the boundaries.
using CStringA = std::string;

// The program's text: UTF-16, zero-terminated, with value semantics. A null pointer is the empty
// text, and positions out of range are clamped, so no operation fails.
class CString {
 public:
  CString() = default;
  CString(const wchar_t* text) : m_text(text ? text : L"") {}
  CString(const wchar_t* text, int length) : m_text(text, static_cast<size_t>(length)) {}
  explicit CString(std::wstring_view text) : m_text(text) {}

  operator const wchar_t*() const { return m_text.c_str(); }
  const wchar_t* GetString() const { return m_text.c_str(); }
  std::wstring_view View() const { return m_text; }
  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }

  // Zeroed room for `capacity` characters and a terminator, for a function that fills a buffer.
  // ReleaseBuffer then cuts the text at its first zero.
  wchar_t* GetBuffer(int capacity);
  void ReleaseBuffer();

  // The position of the first or last occurrence, or -1.
  int Find(const wchar_t* text, int start = 0) const;
  int Find(wchar_t character, int start = 0) const;
  int FindNoCase(const wchar_t* text) const;
  int ReverseFind(wchar_t character) const;

  CString Left(int count) const;
  CString Mid(int first, int count = INT_MAX) const;
  CString Right(int count) const;

  // These change the letters A to Z only, and so keep every position.
  CString& MakeUpper();
  CString& MakeLower();
  int CompareNoCase(const wchar_t* other) const;

  // Without an argument they remove white space.
  CString& Trim(const wchar_t* characters = kWhiteSpace);
  CString& TrimLeft(const wchar_t* characters = kWhiteSpace);
  CString& TrimRight(const wchar_t* characters = kWhiteSpace);

  // Returns how many occurrences were replaced.
  int Replace(const wchar_t* from, const wchar_t* to);

  // From the string table of the resource module; the text is empty when that has none.
  bool LoadString(UINT id);

  // As printf on Windows: %s is a wide text, for which a CString may be passed. No length limit.
  template <class... Args>
  void Format(const wchar_t* format, const Args&... args);
  void FormatV(const wchar_t* format, va_list args);

  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t character);

  // Comparisons are by code unit.
  auto operator<=>(const CString&) const = default;
  bool operator==(const CString&) const = default;
  // Spelled out, or the standard algorithms would take two texts for pointers and order those.
  bool operator<(const CString& other) const { return m_text < other.m_text; }
  bool operator==(const wchar_t* other) const { return m_text == (other ? other : L""); }

 private:
  static constexpr const wchar_t* kWhiteSpace = L" \t\r\n\v\f\x3000";

  void FormatArgs(const wchar_t* format, ...);

  std::wstring m_text;
};

CString operator+(CString left, const wchar_t* right);
CString operator+(CString left, const CString& right);
CString operator+(const wchar_t* left, const CString& right);

// What an argument becomes on its way through "...".
template <class T>
auto PrintfArg(const T& value) {
  if constexpr (std::is_same_v<T, CString>) {
    return value.GetString();
  } else {
    static_assert(std::is_scalar_v<std::decay_t<T>>, "printf cannot take this type");
    return value;
  }
}

template <class... Args>
void CString::Format(const wchar_t* format, const Args&... args) {
  FormatArgs(format, PrintfArg(args)...);
}

template <class... Args>
CString FormatText(const wchar_t* format, const Args&... args) {
  CString text;
  text.Format(format, args...);
  return text;
}

// The text of the string table with that id, or the empty text.
CString LoadText(UINT id);

// Calls fill(buffer) with zeroed room for `capacity` characters and returns what it wrote.
template <class Fill>
CString FillText(int capacity, Fill&& fill) {
  CString text;
  fill(text.GetBuffer(capacity));
  text.ReleaseBuffer();
  return text;
}

CStringA ToMultiByte(std::wstring_view text, UINT codePage);
CString FromMultiByte(std::string_view bytes, UINT codePage);

// The same, but nothing when the code page has no place for some character: the text would come
// out with a look-alike or the default character in its place, and so the same as other texts.
std::optional<CStringA> ToMultiByteExactly(std::wstring_view text, UINT codePage);

inline CStringA ToUtf8(const CString& text) {
  return ToMultiByte(text.View(), CP_UTF8);
}

inline CString FromUtf8(std::string_view bytes) {
  return FromMultiByte(bytes, CP_UTF8);
}
