#pragma once

#include <map>

#include "platform/window/String.h"

// Lines of "key=value". Lines are trimmed, keys and values are not; a key keeps its first value.
class CIniReader {
 public:
  CIniReader() = default;
  explicit CIniReader(const CString& text) : m_text(text) {}
  virtual ~CIniReader() = default;

  // FALSE for a text that is only white space.
  BOOL Parse(const CString& text);
  BOOL ParseText();
  void ParseLine(CString line);
  void Clear();

  const std::map<CString, CString>& GetValues() const { return m_values; }

 private:
  CString m_text;
  std::map<CString, CString> m_values;
};
