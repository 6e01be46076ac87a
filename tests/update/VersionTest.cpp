/*
 * Checks the version texts, which are plain functions of a string, and the virus library's date,
 * which is read from an ini file that the test rewrites for each case.
 */
#include "tests/support/Test.h"
#include "update/version/UpdateVerInfo.h"
#include "update/version/VersionText.h"

namespace {

TEST(Versions, AreShortenedForTheStatusBarAndTheDialog) {
  // The dialog takes the last two parts. The status bar takes the first three, without a third of
  // zero, and keeps a suffix of the fourth: "6.1.0.2000" gives "6.1".
  const std::tuple<CString, CString, CString> cases[] = {
      {L"6.0.2.1001", L"6.0.2", L"2.1001"},
      {L"6.1.0.2000", L"6.1", L"0.2000"},
      {L"6.0.10.1001", L"6.0.10", L"10.1001"},
      {L"6.0.2.1001beta", L"6.0.2beta", L"2.1001beta"},
      {L"6.0.2.beta", L"6.0.2", L"2.beta"},
      {L"6.0..2.1001", L"", L"2.1001"},
      {L"6.0.2", L"", L"6.0.2"},
      {L"", L"", L""},
  };
  for (const auto& [version, statusBar, dialog] : cases) {
    EXPECT_EQ(FormatDisplayVersion(version), statusBar) << version;
    EXPECT_EQ(FormatMainVersion(version), dialog) << version;
  }
}

TEST(Versions, TheVirusDateComesFromItsLibraryOrIsTheOriginalOne) {
  // Noon in UTC, which is the same day nearly everywhere.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"1700049600", L"2023-11-15"}, {L"0", L"2015-05-15"},   {L"2209032000", L"2040-01-01"},
      {L"-5", L"2015-05-15"},         {L"new", L"2015-05-15"},
  };
  CUpdateVerInfo versions;
  for (const auto& [time, date] : cases) {
    // One object serves all cases, so each call must read the file again. 2209032000 lies beyond a
    // signed 32-bit time.
    WritePrivateProfileStringW(L"viruslib", L"time", time, Installed(L"ulvar\\smart.dat"));
    EXPECT_EQ(versions.GetVirusLibDate(TRUE), date);
  }
}

}  // namespace
