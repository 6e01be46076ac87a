#include "host/text/IniReader.h"

#include <ranges>

BOOL CIniReader::Parse(const CString& text) {
  m_text = text;
  return ParseText();
}

BOOL CIniReader::ParseText() {
  for (const auto line : std::views::split(m_text.Trim().View(), L'\n')) {
    ParseLine(CString(std::wstring_view(line.begin(), line.end())));
  }
  return !m_text.IsEmpty();
}

void CIniReader::ParseLine(CString line) {
  const int equals = line.Trim().Find(L'=');
  if (equals > 0 && equals + 1 < line.GetLength()) {
    m_values.emplace(line.Left(equals), line.Mid(equals + 1));
  }
}

void CIniReader::Clear() {
  m_text.Empty();
  m_values.clear();
}
