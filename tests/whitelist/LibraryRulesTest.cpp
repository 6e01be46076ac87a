#include <thread>

#include "sdk/LocalDataMgr.h"
#include "standins/localdata/FileItem.h"
#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"
#include "whitelist/library/LibraryTask.h"
#include "whitelist/library/PageReceiver.h"
#include "whitelist/library/TypedText.h"
#include "whitelist/library/sublists/OpSetupTrace.h"

TEST(TypedText, APathMustBeAbleToNameWhatWasChosen) {
  const CString good;
  const CString bad = L"请输入正确的路径！";
  const CString noFile = L"请输入正确的文件路径！";
  const CString backslash = L"文件不能以 '\\' 结尾！ ";
  const CString longest = L"C:\\" + CString(std::wstring(997, L'a').c_str());
  const struct {
    CString path, asFile, asFolder;
  } cases[] = {
      {L"C:", noFile, good},
      {L"C:\\", backslash, good},
      {L"c:\\工具\\a b.exe", good, good},
      {L"C:\\tools\\", backslash, good},
      {L"\\\\server", noFile, good},
      {L"\\\\server\\share\\x.exe", good, good},
      {longest, good, good},
  };
  for (const auto& [path, asFile, asFolder] : cases) {
    EXPECT_EQ(CString(GetPathComplaint(path, true)), asFile) << path;
    EXPECT_EQ(CString(GetPathComplaint(path, false)), asFolder) << path;
  }
  for (const CString& path :
       std::vector<CString>{L"", L"C", L"C:/tools", L"C:x", L"C:\\\\", L"C:\\a\\\\b",
                            L"C:\\a\\..\\b", L"C:\\.", L"C:\\a?b", L"C:\\a:b", L"C:\\\"a\"",
                            L"1:\\x", L"\\x", L"\\\\", L"\\\\?\\C:\\x", longest + L"a"}) {
    EXPECT_EQ(CString(GetPathComplaint(path, false)), bad) << path;
  }
}

TEST(TypedText, AnMD5HasThirtyTwoDigitsInAnyCase) {
  const CString short1 = L"0123456789abcdefABCDEF012345678";
  EXPECT_TRUE(IsMD5Text(short1 + L"9"));
  for (const wchar_t* end : {L"", L"99", L"g", L"中", L"９", L" "}) {
    EXPECT_FALSE(IsMD5Text(short1 + end)) << CString(end);
  }
}

TEST(LibraryTask, TheOutcomeFollowsTheCount) {
  const struct {
    LibraryTask task;
    int error, count;
    CString message, record;
  } cases[] = {
      {LibraryTask::kImport, 0, 0, L"导入完成，共计0个文件。", L"白名单导入列表导入0个文件"},
      {LibraryTask::kImport, 22, -1, L"导入失败，文件格式错误。", L"白名单导入列表失败"},
      {LibraryTask::kExport, 28, -1, L"导出失败! （磁盘空间不足）",
       L"白名单导出列表失败（磁盘空间不足）"},
      {LibraryTask::kExport, 13, -1, L"导出失败! （无权访问）", L"白名单导出列表失败（无权访问）"},
      {LibraryTask::kExport, 5, -1, L"导出失败! （位置错误:5）",
       L"白名单导出列表失败（位置错误:5）"},
      {LibraryTask::kApply, 0, 0, L"应用成功！", L"白名单应用列表"},
      {LibraryTask::kApply, 5, -1, L"应用失败！", L"白名单应用列表"},
  };
  for (const auto& [task, error, count, message, record] : cases) {
    const TaskOutcome outcome = DescribeOutcome(task, error, count);
    EXPECT_EQ(outcome.succeeded, count >= 0) << message;
    EXPECT_EQ(outcome.message, message);
    EXPECT_EQ(outcome.record, record);
  }
}

TEST(LibraryTask, FlagsAndFileNamesAreWhatTheDataManagerExpects) {
  CheckMarks cleared;
  cleared.SetAll(false);
  EXPECT_EQ(GetApplyFlags(false, {}, {}), 0x00000003u);
  EXPECT_EQ(GetApplyFlags(true, cleared, {}), 0x80000006u);
  EXPECT_EQ(GetApplyFlags(false, {}, cleared), 0x70000003u);

  const SYSTEMTIME time = {2024, 3, 0, 3, 9, 5, 7, 0};
  EXPECT_EQ(GetExportPath(L"D:\\out", time), L"D:\\out\\rudozo_20240303090507.csv");
  EXPECT_EQ(GetExportPath(L"D:\\", time), L"D:\\rudozo_20240303090507.csv");
}

TEST(SetupTrace, OnlyYearMinutesAndSecondsArePadded) {
  tm local = {};
  local.tm_year = 124, local.tm_mon = 2, local.tm_mday = 3;
  local.tm_hour = 9, local.tm_min = 5, local.tm_sec = 7, local.tm_isdst = -1;
  EXPECT_EQ(COpSetupTrace::FormatTraceTime(_mktime64(&local)), L"2024-3-3 9:05:07");
  EXPECT_EQ(COpSetupTrace::FormatTraceTime(-1000000), L"");
}

// A stopped delivery can be in the middle of a row when the next page is asked for.
TEST(PageReceiver, ARowOfAStoppedDeliveryNeverJoinsTheNextPage) {
  StartToolkit();
  std::vector<CString> shown;
  PageReceiver receiver([](int index, ICSFileItem&) { return ListRow{FormatText(L"%d", index)}; },
                        [&](const PageReceiver::Page& page) {
                          for (const PageReceiver::Row& row : page)
                            shown.push_back(row.cells[0]);
                        });
  localdata::FileItem item;
  ICSFileHandler* const stopped = receiver.Expect();
  stopped->OnFileItem(1, &item);
  ICSFileHandler* const next = receiver.Expect();
  std::thread([&] {
    stopped->OnFileItem(2, &item);
    next->OnFileItem(101, &item);
    next->OnEnumEnd();
  }).join();
  PumpPendingMessages();
  EXPECT_EQ(shown, std::vector<CString>{L"101"});
}
