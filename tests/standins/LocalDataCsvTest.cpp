/*
 * Formats file entries as CSV records and parses them back, then feeds the parser altered and
 * malformed files. Parsing goes through one helper that hands over single bytes and collects the
 * entries from the parser's callback. A record holds name, extension, path, MD5, SHA-1 and trust,
 * in that order, after a header that the parser insists on.
 */
#include "sdk/LocalDataMgr.h"
#include "standins/localdata/Csv.h"
#include "standins/localdata/Jobs.h"
#include "tests/support/Test.h"

using namespace localdata;

namespace {

const std::string kMd5(32, 'a');
const std::string kSha1(40, 'b');
const std::string kTail = "," + kMd5 + "," + kSha1 + ",false";

// A byte at a time, so that every place is the end of a piece.
Entries Parse(std::string_view file) {
  Entries entries;
  CsvParser parser([&](Entry entry) { entries.push_back(entry); });
  for (const char& byte : file)
    parser.Feed({&byte, 1});
  // Ends a last record that has no line break, and is the first point at which a quote that was
  // never closed can be noticed.
  parser.Finish();
  return entries;
}

TEST(LocalDataCsv, QuotesAndNeutralisesWhatItMustAndReadsItBack) {
  // A cell that begins with = or @ gets an apostrophe in front, so that a spreadsheet does not
  // take it for a formula. In "C:\=1+1.bat" that concerns the name but not the path, which begins
  // with C. A leading apostrophe is doubled, or reading back could not tell it from an added one.
  const std::pair<const wchar_t*, std::string> cases[] = {
      {L"C:\\工具\\a.exe", "a.exe,.exe,C:\\工具\\a.exe"},
      {L"C:\\a,\"b\".js", R"("a,""b"".js",.js,"C:\a,""b"".js")"},
      {L"C:\\=1+1.bat", "'=1+1.bat,.bat,C:\\=1+1.bat"},
      {L"C:\\a;=b", "\"a;=b\",,\"C:\\a;=b\""},
      {L"@a", "'@a,,'@a"},
      {L"'-a", "''-a,,''-a"},
      {L"a\r\nb", "\"a\r\nb\",,\"a\r\nb\""},
  };
  for (const auto& [path, cells] : cases) {
    const std::string record = FormatCsvRecord(MakeFileEntry(path, kMd5, kSha1));
    EXPECT_EQ(record, cells + kTail + "\r\n");
    const Entries read = Parse(FormatCsvHeader() + record);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].path, CString(path));
  }
  EXPECT_TRUE(FormatCsvHeader().starts_with("\xEF\xBB\xBF"));
}

TEST(LocalDataCsv, TakesWhatAnEditorMakesOfTheFile) {
  // Leaves out the three bytes of the UTF-8 mark, adds an empty line, empties the name and
  // extension cells, and ends without a line break. The upper-case MD5 has to come back in lower
  // case.
  const Entries read = Parse(FormatCsvHeader().substr(3) + "\n,,C:\\a.exe," + std::string(32, 'A') +
                             ",\"" + kSha1 + "\",TRUE");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].md5, kMd5);
  EXPECT_TRUE(read[0].isTrusted);
}

TEST(LocalDataCsv, RefusesWhatIsMalformed) {
  const std::string head = FormatCsvHeader();
  // Each file breaks one rule: a header, six cells, a path, proper quoting, no lone CR, valid
  // UTF-8, no NUL, a bounded length, hashes of the right length and digits, and a whole word for
  // the trust. The NUL case passes its length of 5, or the string would end at the NUL.
  const std::string files[] = {
      "",
      ",,a" + kTail,
      head + ",a" + kTail,
      head + ",,,a" + kTail,
      head + ",," + kTail,
      head + ",,\"a" + kTail,
      head + ",,a\"b\"" + kTail,
      head + ",,\"a\"b" + kTail,
      head + ",,a\rb" + kTail,
      head + ",,\xB9\xA4\xBE\xDF" + kTail,
      head + std::string(",,a\0b", 5) + kTail,
      head + ",," + std::string(100000, 'a') + kTail,
      head + ",,a," + kSha1 + "," + kSha1 + ",false",
      head + ",,a," + kMd5 + "," + std::string(40, 'g') + ",false",
      head + ",,a," + kMd5 + "," + kSha1 + ",fal",
  };
  for (const std::string& file : files)
    EXPECT_THROW(Parse(file), TaskError) << file.substr(0, 200);
}

}  // namespace
