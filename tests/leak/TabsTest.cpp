// The two tabs in the real main window, over a file that is made byte by byte.
#include <shlobj.h>

#include <ctime>

#include "logs/leak/PageLogBlock.h"
#include "tests/support/Journey.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/Workbooks.h"

namespace {

constexpr int kIdSearchButton = 10022;
constexpr int kIdSearchEdit = 10023;
constexpr int kIdExportButton = 10032;
constexpr int kIdLastPages = 30027;
constexpr int kDay = 24 * 60 * 60;
// How the lists write their cells.
constexpr int kListFontSize = 12;
constexpr int kListInset = 8;

CString LocalTime(uint32_t time) {
  // Seconds since 1970 become 100-nanosecond ticks since 1601, 11644473600 seconds earlier. The
  // 64-bit constant keeps the sum from wrapping. For example, 5010 is 01:23:30 UTC on 1 January
  // 1970.
  const uint64_t ticks = (time + 11644473600ull) * 10000000;
  const FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc, local;
  FileTimeToSystemTime(&file, &utc);
  // With a null zone this uses the current one and applies daylight saving by the date that is
  // converted, not by today's.
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  return FormatText(L"%d-%02d-%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay,
                    local.wHour, local.wMinute, local.wSecond);
}

LPITEMIDLIST WINAPI ChooseWorkFolder(BROWSEINFOW*) {
  // Makes a new list for each call, since whoever calls SHBrowseForFolderW has to free the result.
  return ILCreateFromPathW(WorkPath(L""));
}

// The feed keeps the first window that it is given, so each test needs a process of its own.
class LeakTabs : public MainWindowFixture {
 protected:
  // Each of these returns once the tab has had its answer.
  void OpenTab(int page, const wchar_t* firstTab, const wchar_t* tab, const std::string& records) {
    // Written before the window opens, so that the tab's first query already finds these records.
    WriteTestFile(Installed(L"ipc\\galaxy.dat"), LogHeader() + records);
    // Set before the tab is chosen, because Query expects the title in the record of that very
    // choice.
    m_title = tab;
    Open();
    ClickElement(*m_main, page);
    Choose(firstTab, tab);
  }

  void Choose(const wchar_t* current, const wchar_t* item) {
    Query([&] { ChooseInCombo(*m_main, current, item); });
  }

  void Search(const CString& text) {
    TypeInto(*m_main, kIdSearchEdit, text);
    Query([&] { ClickElement(*m_main, kIdSearchButton); });
  }

  void Query(const std::function<void()>& cause) {
    // Created before the cause, so that a record written during the click itself is not missed.
    const NewRecords records;
    cause();
    ASSERT_TRUE(records.WaitFor(L"查询", L"成功", m_title + L"查询"));
  }

  // The message that the export ends with.
  CString Export() {
    const ScopedImport browser(&SHBrowseForFolderW, &ChooseWorkFolder);
    ScriptedMessageBoxes boxes;
    std::vector<CString> texts;
    ClickElement(*m_main, kIdExportButton);
    // Take empties the boxes, so the texts are kept as soon as a poll finds them.
    EXPECT_TRUE(WaitUntil([&] { return !(texts = boxes.Take()).empty(); }));
    // Throws when no message came, after the expectation above has reported it.
    return texts.at(0);
  }

  void ExpectExport(const CString& name, const SheetCells& rows) {
    CString path = Export();
    // Takes the prefix off the message and leaves the bare path for the checks below.
    ASSERT_EQ(path.Replace(L"导出成功，路径: ", L""), 1) << path;
    EXPECT_EQ(path.Find(WorkPath(name + L"_20")), 0) << path;
    EXPECT_TRUE(m_records.WaitFor(L"日志", L"成功", m_title + L"导出，" + path));
    ExpectWorkbook(path, {rows});
  }

  bool Shows(const CString& text) const { return ShowsText(*m_main, text); }
  bool ShowsFooter() const { return GetElement(*m_main, kIdLastPages).exposed; }

  // Read once, so that the records and the rows expected from them are based on the same second.
  const uint32_t m_now = static_cast<uint32_t>(_time64(nullptr));
  CString m_title;
};

TEST_F(LeakTabs, AlarmsAreMergedSearchedAndCutAtAThousand) {
  if (DelegatedToFreshProcess()) return;
  const std::string smb = Utf16(L"SMB 漏洞");
  // These three merge into one alarm from 5010 to 5030 that counts 1 + 2 + 4 = 7. It is newer than
  // the others and becomes row 1.
  std::string records = Bytes({.time = 5010, .description = smb, .count = 1}) +
                        Bytes({.time = 5030, .description = smb, .count = 2}) +
                        Bytes({.time = 5020, .description = smb, .count = 4});
  const SheetCells::value_type header = {L"序号",     L"时间",     L"报警次数", L"本地地址",
                                         L"本地端口", L"远程地址", L"远程端口", L"防护说明"};
  SheetCells rows = {header,
                     {L"1", LocalTime(5010) + L" - " + LocalTime(5030), L"7", L"10.0.0.1", L"445",
                      L"10.0.0.9", L"5000", L"SMB 漏洞"}};
  for (uint32_t port = 1500; port > 0; --port) {
    const CString text = FormatText(L"%d", port);
    records += Bytes({.time = port, .detail = Connection(L"a", L"b", L"c", text.GetString())});
    // The header is in rows too, so this stops at 1000 alarms: the merged one and the ports 1500
    // down to 502. The file still gets all 1500 records.
    if (rows.size() > 1000) continue;
    rows.push_back({FormatText(L"%d", int(rows.size())), LocalTime(port), L"1", L"a", L"b", L"c",
                    text, L"共享漏洞"});
  }

  OpenTab(kAlarmTab, L"白名单报警", L"漏洞防御报警", records);
  EXPECT_TRUE(Shows(rows[1][1]) && ShowsFooter());
  EXPECT_TRUE(ShowsWholeText(*m_main, rows[1][1], kListFontSize, kListInset))
      << "the two times of a merged alarm are cut off";
  // The tab has its rows by now, and the feed must not hold on to a second list of them.
  EXPECT_TRUE(CPageLogBlock::GetInstance().CopyResults()->empty());
  ExpectExport(L"AlarmLeak", rows);
  ClickElement(*m_main, kIdLastPages);
  EXPECT_TRUE(WaitUntil([&] { return Shows(L"501"); }));

  // The spaces around the word must be dropped, as no description begins with one. A single hit
  // leaves no need for a footer, and the export follows the search.
  Search(L" SMB ");
  EXPECT_FALSE(ShowsFooter());
  ExpectExport(L"AlarmLeak", {rows[0], rows[1]});
  // The search minds letter case, so nothing is left to export.
  Search(L"smb");
  EXPECT_EQ(Export(), L"没有需要导出的日志！");
}

TEST_F(LeakTabs, TheLogHasARowForEachRecordOfItsPeriod) {
  if (DelegatedToFreshProcess()) return;
  std::string records;
  SheetCells rows = {
      {L"序号", L"时间", L"本地地址", L"本地端口", L"远程地址", L"远程端口", L"防护说明"}};
  // Adds a record and its expected row together. The header makes rows.size() the number of the
  // next row, starting at 1. Calls have to go from newest to oldest, the order of the list.
  const auto add = [&](uint32_t time, const wchar_t* description) {
    records += Bytes({.time = time, .description = Utf16(description)});
    rows.push_back({FormatText(L"%d", int(rows.size())), LocalTime(time), L"10.0.0.1", L"445",
                    L"10.0.0.9", L"5000", description});
  };
  add(m_now + kDay, L"明天");
  // The 99 records share description and connection, yet the log keeps a row for each.
  for (int age = 0; age < 99; ++age)
    add(m_now - age, L"刚才");
  // The 900 seconds of slack keep this record within the day while the test runs. With the 99
  // above it makes 100 rows.
  add(m_now - kDay + 900, L"不到一天");
  // Already outside the day when the test begins. The week takes it in, and the 101st row brings
  // up the footer.
  add(m_now - kDay - 1, L"超过一天");

  OpenTab(kLogTab, L"白名单日志", L"漏洞防御日志", records);
  EXPECT_TRUE(Shows(L"刚才"));
  EXPECT_FALSE(Shows(L"明天") || ShowsFooter()) << "100 rows are one page";
  Choose(L"一天", L"一周");
  EXPECT_TRUE(ShowsFooter());
  Choose(L"一周", L"所有");
  ExpectExport(L"LogLeak", rows);

  // A refresh for the alarm view, which the user has just left, is not for this one.
  const NewRecords later;
  // SendMessageW returns after the window has handled the message, so a query caused by it would
  // show up in the check that follows.
  SendMessageW(*m_main, UM_LEAK_LOG_CHANGED, kLeakFileChanged, 0);
  EXPECT_TRUE(later.List().empty() && Shows(L"明天"));
}

TEST_F(LeakTabs, AnAppendedRecordIsShownByItselfUntilTheExitStopsTheFeed) {
  if (DelegatedToFreshProcess()) return;
  OpenTab(kAlarmTab, L"白名单报警", L"漏洞防御报警", Bytes({}));
  {
    // The block closes the handle before the wait, because the reader gets no records while a
    // writer has the file open.
    const UniqueHandle file = OpenFileHandle(Installed(L"ipc\\galaxy.dat"), GENERIC_WRITE,
                                             FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_TRUE(file && SetFilePointerEx(file.get(), {}, nullptr, FILE_END));
    ASSERT_TRUE(WriteAll(file.get(), Bytes({.time = m_now, .description = Utf16(L"追加的攻击")})));
  }
  EXPECT_TRUE(WaitUntil([&] { return Shows(L"追加的攻击"); }));

  SendMessageW(*m_main, GetTrayExitMessage(), 0, 0);
  // Shares nothing, so it fails while the feed has the folder open. There is no wait here: the
  // feed must have let go by the time the exit message returns.
  EXPECT_TRUE(AdoptHandle(CreateFileW(Installed(L"ipc"), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr)))
      << "the folder is still watched";
}

}  // namespace
