#pragma once

#include "platform/window/String.h"

// Answers questions about one command line. Switches are found in any case; their names are passed
// in upper case. Values keep their case.
class CCommandParser {
 public:
  virtual ~CCommandParser() = default;

  BOOL SetCommandLine(const CString& commandLine);

  // The name's first occurrence is followed by a blank or by the end of the line.
  BOOL HasSwitch(const wchar_t* upperName, int nameLength) const;
  BOOL Contains(const CString& text) const;

  // The text from the name to the next "/", without quotes and surrounding white space.
  BOOL GetValue(const wchar_t* upperName, int nameLength, CString* value) const;
  int GetIntValue(const wchar_t* upperName, int nameLength, int defaultValue) const;

  // Fills m_strFunName: what a family program was started for.
  BOOL ParseFunName();

  CString m_strFunName;

 private:
  // The position after the name, or -1.
  int FindEnd(const wchar_t* upperName, int nameLength) const;

  CString m_strCmdLine;
};

// Whether the text is the one in the string table under that id.
BOOL IsResourceText(UINT stringId, const wchar_t* text, BOOL ignoreCase);

// The decimal number after the first `key` (case-sensitive); 0 without one.
int ParseIntAfterKey(const CString& text, const CString& key);
