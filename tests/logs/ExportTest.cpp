/*
 * Clicks the export button of the log view and compares the workbook, message boxes and operation
 * records that result. The click makes the view ask for a folder, which ChooseFolder answers
 * through g_chooseFolder in place of the shell's dialog. Run wraps one such export and finds the
 * file it left. A test adds its records and opens a view before it calls Run.
 */
#include <shlobj.h>

#include <regex>

#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"
#include "tests/logs/ViewFixture.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Workbooks.h"

namespace {

constexpr int kIdExportButton = 10032;

// A plain function pointer replaces the shell function and cannot capture anything, so the answer
// has to come through a global.
std::function<CString()> g_chooseFolder;

LPITEMIDLIST WINAPI ChooseFolder(LPBROWSEINFOW) {
  const CString folder = g_chooseFolder();
  // Null is what the shell's dialog returns on cancel, so an empty folder text plays the user
  // backing out.
  return folder.IsEmpty() ? nullptr : ILCreateFromPathW(folder);
}

class Export : public ViewFixture {
 protected:
  // Clicks the button and chooses a new folder. Answers the one file there, or the empty text.
  CString Run(const std::function<void()>& whileChoosing = [] {}) {
    // The count runs on across tests, so each run gets a folder name of its own.
    static int runs = 0;
    const CString folder = WorkPath(FormatText(L"导出 %d", ++runs));
    CreateDirectoryW(folder, nullptr);
    // Holds references to this call's locals, so a test that clicks the button itself must set its
    // own chooser first.
    g_chooseFolder = [&] {
      whileChoosing();
      return folder;
    };
    Click(kIdExportButton);

    WIN32_FIND_DATAW file;
    // Looked for as soon as Click returns, so the export must finish within the click. The pattern
    // needs an underscore, as in "LogWhite_".
    const HANDLE search = FindFirstFileW(folder + L"\\*_*", &file);
    return search != INVALID_HANDLE_VALUE && FindClose(search) ? folder + L"\\" + file.cFileName
                                                               : CString();
  }

  const ScopedImport<decltype(ChooseFolder)> m_browser{&SHBrowseForFolderW, &ChooseFolder};
};

TEST_F(Export, HoldsWhatTheViewFoundWithTheDetailsOfEachProgram) {
  // The process_sha1 below is the SHA-1 of "abc", which is why the long record shows 是 in the
  // white list column.
  WriteTestFile(WorkPath(L"abc.bat"), "abc");
  const CString listed = WorkPath(L"abc.bat");
  const wchar_t* const paths[] = {listed};
  const localdata::UniqueDataMgr dataMgr(localdata::DataManager::Create());
  ASSERT_EQ(dataMgr->AddWhiteListFile(nullptr, paths, 1), 0);

  const CString longPath = L"found \U0002000B" + CString(std::wstring(20000, L'路'));
  // Added oldest first and listed newest first: the third becomes row 1 and the second row 2.
  // Broken details cost a row its later cells, not its place.
  const TarnData::Values records[] = {
      {{"path", "left out"}},
      {{"path", "found"}, {"detail", "{broken"}},
      {{"path", ToUtf8(longPath)},
       {"result", "r"},
       {"detail", R"({"content": {"parent_process_path": "p", "process_company": "c",
           "process_product_name": "n", "process_file_version": "v",
           "process_sha1": "a9993e364706816aba3e25717850c26c9cd0d89d"}})"}}};
  for (const char* kind : {"program-alarm", "program-log"}) {
    Add(kind, 3, [&](int number) {
      TarnData::Values record = records[number - 1];
      // Alarms read beginTime and logs read occurtime, so one record serves both kinds.
      record["beginTime"] = record["occurtime"] = "t";
      return record;
    });
  }

  Open(LogViewKind::kAlarms);
  view->m_pLocalDataMgr = dataMgr.get();
  Search(L"found");
  const CString alarms = Run();
  EXPECT_TRUE(std::regex_search(ToUtf8(alarms), std::regex(R"(\\AlarmWhite_20\d{12}\.xls$)")))
      << alarms;
  ExpectWorkbook(alarms, {{{L"序号", L"时间", L"报警次数", L"路径", L"结果", L"父进程", L"公司名称",
                            L"产品名称", L"版本", L"已追加进白名单"},
                           {L"1", L"t", L"1", longPath, L"r", L"p", L"c", L"n", L"v", L"是"},
                           {L"2", L"t", L"1", L"found"}}});

  Open(LogViewKind::kLogs);
  Search(L"路");
  const CString logs = Run();
  EXPECT_GT(logs.Find(L"\\LogWhite_"), 0);
  ExpectWorkbook(
      logs, {{{L"序号", L"时间", L"路径", L"结果", L"父进程", L"公司名称", L"产品名称", L"版本"},
              {L"1", L"t", longPath, L"r", L"p", L"c", L"n", L"v"}}});

  EXPECT_EQ(boxes->Take(), (Texts{L"导出成功，路径: " + alarms, L"导出成功，路径: " + logs}));
  EXPECT_EQ(GetRecords(L"日志"),
            (Texts{L"成功 白名单报警导出，" + alarms, L"成功 白名单日志导出，" + logs}));
}

TEST_F(Export, LeavesNoFileUnlessItHasEveryRecord) {
  Open(LogViewKind::kLogs);
  EXPECT_EQ(Run(), L"");
  EXPECT_EQ(boxes->Take(), Texts{L"没有需要导出的日志！"});

  Add("program-log", 9, [](int) { return TarnData::Values(); });
  g_chooseFolder = [] { return CString(); };
  Click(kIdExportButton);
  EXPECT_EQ(Run([&] { locked = true; }), L"");
  locked = false;
  EXPECT_EQ(boxes->Take(), Texts());

  // Refuses the fifth of nine rows and every row after it, so the export breaks off with part of
  // its data read.
  db->beforeRow = [rows = 0]() mutable { return ++rows < 5; };
  EXPECT_EQ(Run(), L"");
  EXPECT_EQ(boxes->Take(), Texts{L"导出失败！"});

  // The chooser destroys the view while its export still waits for the folder. Of the five tries
  // in this test, one leaves an operation record.
  EXPECT_EQ(Run([&] { view.reset(); }), L"");
  const Texts records = GetRecords(L"日志");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Find(L"失败 白名单日志导出，"), 0);
}

}  // namespace
