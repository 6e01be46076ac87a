/*
 * Checks how records become text, with no window, view or database. Format feeds a set of values
 * to a source's RowFormat and gives back the cells, or nothing if the record is refused. The
 * remaining tests call DescribeAlarm and ToWebAddress directly with complete, partial and
 * malformed input.
 */
#include "logs/AlarmActions.h"
#include "logs/WhiteListDetailsDlg.h"
#include "logs/sources/SourceTables.h"
#include "standins/logdb/TarnData.h"
#include "tests/support/Test.h"

namespace {

std::optional<ListRow> Format(const RowFormat& format, const TarnData::Values& values) {
  TarnData record(values);
  // The row number is fixed at 7, so each expected row starts with "7".
  return format.FormatRow(record, 7);
}

TEST(Rows, EachSourceReadsItsKeys) {
  // An alarm shows "b - e" when its count is 2, but just "b" when it is 1. With a count of 3, "am"
  // and "AM" still give one time, as they differ only in case. An alarm without a count is
  // refused, while a missing type is shown as -1 and a missing virus number as 0.
  const struct {
    const RowFormat& format;
    TarnData::Values record;
    std::optional<ListRow> row;
  } cases[] = {
      // clang-format off
      {kAlarmWhiteInfo.format,
       {{"alarmCnt", 2}, {"beginTime", "b"}, {"endTime", "e"}, {"path", "p"}, {"result", "r"}, {"detail", "{}"}},
       {{L"7", L"b - e", L"2", L"p", L"r", L"e", L"{}"}}},
      {kAlarmDeviceInfo.format,
       {{"alarmCnt", 1}, {"beginTime", "b"}, {"endTime", "e"}, {"InstanceId", "蓝牙"}, {"Result", "r"}},
       {{L"7", L"b", L"1", L"蓝牙", L"r"}}},
      {kAlarmDeviceInfo.format, {{"InstanceId", "no count"}}, std::nullopt},
      {kAlarmNetDefenseInfo.format,
       {{"alarmCnt", 3}, {"beginTime", "am"}, {"endTime", "AM"}, {"remoteaddr", "a"}, {"remoteport", "080"}},
       {{L"7", L"am", L"3", L"a", L"080", L"", L""}}},
      {kAlarmHostHardenInfo.format,
       {{"alarmCnt", 1}, {"type", 1}, {"result", 2}, {"filepath", "f"}},
       {{L"7", L"", L"1", L"文件保护", L"f", L"未知结果:2"}}},
      {kAlarmHostHardenInfo.format, {{"alarmCnt", 1}}, {{L"7", L"", L"1", L"未知类型:-1", L"-", L"-"}}},
      {kLogHostHardenInfo.format,
       {{"occurtime", "t"}, {"type", 2}, {"result", 0}, {"registryroot", "HKLM"}},
       {{L"7", L"t", L"注册表保护", L"HKLM\\", L"已阻止：注册表修改"}}},
      {kLogHostHardenInfo.format, {{"type", 1}, {"result", 1}}, {{L"7", L"", L"文件保护", L"", L"已放行：文件修改"}}},
      {kLogFileAuditInfo.format,
       {{"occurtime", "t"}, {"loginname", "n"}, {"operatetype", 2}, {"detail", "d"}, {"url", "u"}},
       {{L"7", L"t", L"n", L"拷出", L"d", L"u"}}},
      {kLogFileAuditInfo.format, {}, {{L"7", L"", L"", L"未知", L"", L""}}},
      {kLogVirusInfo.format,
       {{"time1", "1"}, {"time2", "2"}, {"spent", "s"}, {"type", "t"}, {"result", "r"}, {"vcount", 4}},
       {{L"7", L"1", L"2", L"s", L"t", L"r", L"0", L"4"}}},
      // clang-format on
  };
  for (const auto& [format, record, row] : cases)
    EXPECT_EQ(Format(format, record), row);
}

TEST(Rows, AValueOfAnyLengthIsShown) {
  // 3000 characters of three UTF-8 bytes each, so 9000 bytes must come through uncut.
  const CString id(std::wstring(3000, L'盘'));
  EXPECT_EQ(Format(kLogDeviceInfo.format, {{"InstanceId", ToUtf8(id)}})->at(2), id);
}

TEST(Rows, RolesAreNamedWithOrWithoutTheDeviceRight) {
  // The role is matched as a whole, not bit by bit: 31 is 15 plus the device right 16 and has the
  // same name, yet 16 alone is unknown, and so is 7. Text in place of a number counts as unknown
  // too.
  const std::pair<TarnData::Value, const wchar_t*> cases[] = {
      {-1, L"临时管理员"}, {1, L"审计管理员"},  {3, L"账号管理员"},
      {15, L"系统管理员"}, {31, L"系统管理员"}, {0, L"未知角色"},
      {7, L"未知角色"},    {16, L"未知角色"},   {"unreadable", L"未知角色"}};
  for (const auto& [role, name] : cases) {
    EXPECT_EQ(Format(kLogUserInfo.format, {{"role", role}})->at(3), CString(name));
  }
}

TEST(Rows, DetailsShowWhatTheRecordHas) {
  const CString row = L" 序号: 1\n 时间：t\n 报警次数: 2\n 路径: %s\n 结果: r\n";
  // The path "%s" must come out as it went in, so cell text may not act as a format. Details add
  // lines only if "content" is an object, and an empty or non-text field is left out. Without a
  // data manager the white list line says 否.
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"", L""},
      {"{broken", L""},
      {R"({"content": "text"})", L""},
      {R"({"content": {"parent_process_path": "父", "process_company": "", "process_product_name": 5,
                       "process_file_version": "1.0"}})",
       L" 父进程: 父\n 版本: 1.0\n 已追加进白名单: 否\n"}};
  for (const auto& [detail, more] : cases) {
    EXPECT_EQ(DescribeAlarm({L"1", L"t", L"2", L"%s", L"r"}, detail, nullptr), row + more);
  }
}

TEST(Rows, OnlyWebAddressesAreLinks) {
  EXPECT_EQ(ToWebAddress(L"HTTPS://example.com/a?b=1&c"), L"HTTPS://example.com/a?b=1&c");
  // The quote and the spaces are escaped, so the address stays one word and "--run" cannot become
  // an argument of its own.
  EXPECT_EQ(ToWebAddress(L"http://a/\" --run b"), L"http://a/%22%20--run%20b");
  // Refused are other schemes, a missing host, a leading space and a tab inside the address.
  for (const wchar_t* url : {L"", L"http://", L"C:\\Windows\\notepad.exe", L"file:///C:/a.exe",
                             L"\\\\host\\share\\a.exe", L"ms-msdt:/id http://a", L" http://a",
                             L"httpx://a", L"http://a\tb", L"example.com"}) {
    EXPECT_FALSE(ToWebAddress(url)) << CString(url);
  }
}

}  // namespace
