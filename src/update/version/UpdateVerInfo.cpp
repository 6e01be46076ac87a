/*
 * Reads the versions of the client and its libraries from a DLL and two settings files and caches
 * them as text. The getters for the virus date and the client version read on first use or on
 * request, and the main version text is formatted from the cached client version.
 */
#include "update/version/UpdateVerInfo.h"

#include "host/Paths.h"
#include "host/text/Profile.h"
#include "update/version/VersionText.h"
#include "update/version/VirusLibVerHolder.h"

namespace {

constexpr wchar_t kDefaultVirusLibDate[] = L"2015-05-15";
constexpr wchar_t kDefaultSmartVersion[] = L"6.0.2.1001";
constexpr int kSmartVersionChars = 50;
constexpr int kLeakLibVersionChars = 32;

}  // namespace

CUpdateVerInfo* CUpdateVerInfo::GetInstance() {
  static CUpdateVerInfo instance;
  return &instance;
}

CString CUpdateVerInfo::GetVirusLibDate(BOOL refresh) {
  if (refresh || m_strVirusLibDate.IsEmpty()) RefreshVirusLibDate();
  return m_strVirusLibDate;
}

CString CUpdateVerInfo::GetSmartVersion(BOOL refresh) {
  if (refresh || m_strSmartVersion.IsEmpty()) ReadSmartVersion();
  return m_strSmartVersion;
}

CString CUpdateVerInfo::GetMainVersionText(BOOL refresh) {
  return FormatMainVersion(GetSmartVersion(refresh));
}

CString CUpdateVerInfo::GetLeakLibVersion(BOOL refresh) {
  // Empty is a valid answer here, so it does not trigger a read as it does in the other getters.
  if (refresh) ReadLeakLibVersion();
  return m_strLeakLibVersion;
}

CString CUpdateVerInfo::ReadVirusLibDate() {
  // Text that is no number converts to 0 and so yields an empty date, which RefreshVirusLibDate
  // replaces with 2015-05-15.
  const int64_t seconds = _wtoi64(VirusLibVerHolder::GetInstance().GetLibVersion());
  return seconds > 0 ? FormatLocalDate(seconds) : CString();
}

void CUpdateVerInfo::RefreshVirusLibDate() {
  m_strVirusLibDate = ReadVirusLibDate();
  if (m_strVirusLibDate.IsEmpty()) m_strVirusLibDate = kDefaultVirusLibDate;
}

void CUpdateVerInfo::ReadSmartVersion() {
  m_strSmartVersion = ReadIniText(GetHostSubPath(L"ulvar\\smart.dat"), L"info", L"ver",
                                  kDefaultSmartVersion, kSmartVersionChars);
}

void CUpdateVerInfo::ReadLeakLibVersion() {
  const CString file = GetHostSubPath(L"ZizAvazoz\\Modularize\\module_config.ini");
  // A missing file or entry counts as 0, and then the version is not read at all.
  const bool present = GetPrivateProfileIntW(L"module_state", L"leakfix", 0, file) == 1;
  m_strLeakLibVersion =
      present ? ReadIniText(file, L"leaklib", L"ver", L"", kLeakLibVersionChars) : CString();
}
