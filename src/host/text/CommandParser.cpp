#include "host/text/CommandParser.h"

#include <shlwapi.h>

BOOL CCommandParser::SetCommandLine(const CString& commandLine) {
  m_strCmdLine = commandLine;
  return TRUE;
}

int CCommandParser::FindEnd(const wchar_t* upperName, int nameLength) const {
  if (!upperName || nameLength <= 0 || m_strCmdLine.IsEmpty()) return -1;
  const int start = CString(m_strCmdLine).MakeUpper().Find(upperName);
  return start < 0 ? -1 : start + nameLength;
}

BOOL CCommandParser::HasSwitch(const wchar_t* upperName, int nameLength) const {
  const int end = FindEnd(upperName, nameLength);
  return end >= 0 && (end >= m_strCmdLine.GetLength() || m_strCmdLine.Mid(end, 1) == L" ");
}

BOOL CCommandParser::Contains(const CString& text) const {
  return !text.IsEmpty() && m_strCmdLine.FindNoCase(text) >= 0;
}

BOOL CCommandParser::GetValue(const wchar_t* upperName, int nameLength, CString* value) const {
  value->Empty();
  const int start = FindEnd(upperName, nameLength);
  if (start < 0) return FALSE;

  const int slash = m_strCmdLine.Find(L'/', start);
  *value = slash < 0 ? m_strCmdLine.Mid(start) : m_strCmdLine.Mid(start, slash - start);
  value->Replace(L"\"", L" ");
  value->Trim();
  return TRUE;
}

int CCommandParser::GetIntValue(const wchar_t* upperName, int nameLength, int defaultValue) const {
  if (!upperName || nameLength <= 0) return 0;
  CString value;
  return GetValue(upperName, nameLength, &value) ? _wtoi(value) : defaultValue;
}

BOOL CCommandParser::ParseFunName() {
  if (m_strCmdLine.IsEmpty()) return FALSE;
  for (const CString name : {L"/FUNNAME=", L"FUNNAME="}) {
    GetValue(name, name.GetLength(), &m_strFunName);
    if (!m_strFunName.IsEmpty()) break;
  }
  return TRUE;
}

BOOL IsResourceText(UINT stringId, const wchar_t* text, BOOL ignoreCase) {
  if (!text || !*text) return FALSE;
  const CString stored = LoadText(stringId);
  return !stored.IsEmpty() && (ignoreCase ? stored.CompareNoCase(text) == 0 : stored == text);
}

int ParseIntAfterKey(const CString& text, const CString& key) {
  const int start = key.IsEmpty() ? -1 : text.Find(key);
  return start < 0 ? 0 : StrToIntW(text.Mid(start + key.GetLength()));
}
