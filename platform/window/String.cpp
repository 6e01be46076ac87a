#include "platform/window/String.h"

#include <algorithm>
#include <cstdio>

#include "platform/window/Module.h"

namespace {

int ToPosition(size_t found) {
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

size_t NotNegative(int value) {
  return static_cast<size_t>(std::max(value, 0));
}

wchar_t ToUpper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

wchar_t ToLower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

wchar_t* CString::GetBuffer(int capacity) {
  m_text.assign(NotNegative(capacity), L'\0');
  return m_text.data();
}

void CString::ReleaseBuffer() {
  m_text.resize(std::min(m_text.find(L'\0'), m_text.size()));
  m_text.shrink_to_fit();
}

int CString::Find(const wchar_t* text, int start) const {
  return text ? ToPosition(m_text.find(text, NotNegative(start))) : -1;
}

int CString::Find(wchar_t character, int start) const {
  return ToPosition(m_text.find(character, NotNegative(start)));
}

int CString::FindNoCase(const wchar_t* text) const {
  return text ? CString(*this).MakeLower().Find(CString(text).MakeLower()) : -1;
}

int CString::ReverseFind(wchar_t character) const {
  return ToPosition(m_text.rfind(character));
}

CString CString::Left(int count) const {
  return Mid(0, count);
}

CString CString::Mid(int first, int count) const {
  return CString(View().substr(std::min(NotNegative(first), m_text.size()), NotNegative(count)));
}

CString CString::Right(int count) const {
  return Mid(GetLength() - std::max(count, 0));
}

CString& CString::MakeUpper() {
  std::ranges::transform(m_text, m_text.begin(), ToUpper);
  return *this;
}

CString& CString::MakeLower() {
  std::ranges::transform(m_text, m_text.begin(), ToLower);
  return *this;
}

int CString::CompareNoCase(const wchar_t* other) const {
  const wchar_t* left = GetString();
  const wchar_t* right = other ? other : L"";
  while (*left && ToLower(*left) == ToLower(*right)) {
    ++left;
    ++right;
  }
  return ToLower(*left) - ToLower(*right);
}

CString& CString::Trim(const wchar_t* characters) {
  return TrimRight(characters).TrimLeft(characters);
}

CString& CString::TrimLeft(const wchar_t* characters) {
  m_text.erase(0, m_text.find_first_not_of(characters));
  return *this;
}

CString& CString::TrimRight(const wchar_t* characters) {
  m_text.erase(m_text.find_last_not_of(characters) + 1);
  return *this;
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
  const CString pattern(from);
  const CString replacement(to);
  if (pattern.IsEmpty()) return 0;

  int count = 0;
  for (size_t at = 0; (at = m_text.find(pattern.m_text, at)) != std::wstring::npos; ++count) {
    m_text.replace(at, pattern.m_text.size(), replacement.m_text);
    at += replacement.m_text.size();
  }
  return count;
}

bool CString::LoadString(UINT id) {
  // With a size of 0 the system hands out a pointer into the resource, which is not terminated.
  const wchar_t* text = nullptr;
  const int length =
      ::LoadStringW(_Module.GetResourceInstance(), id, reinterpret_cast<wchar_t*>(&text), 0);
  *this = length > 0 ? CString(text, length) : CString();
  return length > 0;
}

void CString::FormatV(const wchar_t* format, va_list args) {
  va_list measured;
  va_copy(measured, args);
  const int length = format ? _vscwprintf(format, measured) : 0;
  va_end(measured);

  // An argument may point into this very string.
  std::wstring text(NotNegative(length), L'\0');
  if (length > 0) _vsnwprintf(text.data(), text.size(), format, args);
  m_text = std::move(text);
}

void CString::FormatArgs(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

CString& CString::operator+=(const wchar_t* text) {
  if (text) m_text += text;
  return *this;
}

CString& CString::operator+=(wchar_t character) {
  m_text += character;
  return *this;
}

CString operator+(CString left, const wchar_t* right) {
  left += right;
  return left;
}

CString operator+(CString left, const CString& right) {
  return std::move(left) + right.GetString();
}

CString operator+(const wchar_t* left, const CString& right) {
  return CString(left) + right;
}

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CStringA ToMultiByte(std::wstring_view text, UINT codePage) {
  const auto convert = [&](char* out, size_t size) {
    return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out,
                               static_cast<int>(size), nullptr, nullptr);
  };
  CStringA bytes(NotNegative(convert(nullptr, 0)), '\0');
  if (!bytes.empty()) convert(bytes.data(), bytes.size());
  return bytes;
}

std::optional<CStringA> ToMultiByteExactly(std::wstring_view text, UINT codePage) {
  if (text.empty()) return CStringA();
  BOOL usedDefault = FALSE;
  const auto convert = [&](char* out, size_t size) {
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(),
                               static_cast<int>(text.size()), out, static_cast<int>(size), nullptr,
                               &usedDefault);
  };
  const int length = convert(nullptr, 0);
  if (length <= 0) {
    // The code pages of Unicode take neither the flag nor the question, and lose only what is no
    // character at all: that does not read back the same.
    CStringA bytes = ToMultiByte(text, codePage);
    if (bytes.empty() || FromMultiByte(bytes, codePage).View() != text) return std::nullopt;
    return bytes;
  }
  CStringA bytes(static_cast<size_t>(length), '\0');
  if (convert(bytes.data(), bytes.size()) != length || usedDefault) return std::nullopt;
  return bytes;
}

CString FromMultiByte(std::string_view bytes, UINT codePage) {
  const auto convert = [&](wchar_t* out, int size) {
    return MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out,
                               size);
  };
  const int length = convert(nullptr, 0);
  return length > 0 ? FillText(length, [&](wchar_t* out) { convert(out, length); }) : CString();
}
