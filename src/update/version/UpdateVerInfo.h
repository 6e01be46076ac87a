#pragma once

#include "platform/window/String.h"

// The versions of the client and its libraries, kept until a caller asks for a refresh. UI thread.
class CUpdateVerInfo {
 public:
  static CUpdateVerInfo* GetInstance();

  // Never empty: without virus definitions it is the date of those that the client first had.
  CString GetVirusLibDate(BOOL refresh);

  // The client's version, whole and in the short form of the update dialog.
  CString GetSmartVersion(BOOL refresh);
  CString GetMainVersionText(BOOL refresh);

  // Empty without the vulnerability library, and before the first refresh.
  CString GetLeakLibVersion(BOOL refresh);

 private:
  static CString ReadVirusLibDate();
  void RefreshVirusLibDate();
  void ReadSmartVersion();
  void ReadLeakLibVersion();

  CString m_strVirusLibDate;
  CString m_strSmartVersion;
  CString m_strLeakLibVersion;
};
