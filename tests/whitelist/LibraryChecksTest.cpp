// What an apply does is exactly what the user saw checked, whatever they clicked on the way there.
#include <map>
#include <random>

#include "standins/localdata/Csv.h"
#include "tests/support/Libraries.h"
#include "tests/whitelist/LibraryFixture.h"

namespace {

class LibraryChecks : public LibraryFixture, public testing::WithParamInterface<unsigned> {
 protected:
  // Clicks at random in a list of `paths`, which are all checked and fill three pages. The model is
  // a box for each path, and every page that comes up has to agree with it.
  void ClickAround(const ListDialog& dialog, const std::set<CString>& paths) {
    checked = paths;
    for (int step = 0; step < 40 && !HasFailure(); ++step) {
      const std::vector<ShownRow> rows = dialog.GetRows();
      ASSERT_FALSE(rows.empty());
      for (const ShownRow& row : rows) {
        ASSERT_EQ(row.checked, checked.contains(row.GetPath())) << step << " " << row.GetPath();
      }
      const unsigned action = random() % 8;
      if (action == 0) {
        checked = dialog[kCheckAllBox].check ? std::set<CString>() : paths;
        dialog.Click(kCheckAllBox);
      } else if (action <= 2) {
        dialog.Click(kPage1 + static_cast<int>(random() % 3));
      } else {
        const size_t row = random() % 4;
        if (!checked.erase(rows[row].GetPath())) checked.insert(rows[row].GetPath());
        dialog.Click(kRowBox, row);
      }
      Settle();
    }
  }

  void ApplyAndExpect(const std::set<CString>& others) {
    checked.insert(others.begin(), others.end());
    boxes->Take();
    Click(manager, kApplyButton);
    boxes->Take();
    EXPECT_EQ(ReadLibrary(), checked);
  }

  std::mt19937 random{GetParam()};
  std::set<CString> checked;
};

INSTANTIATE_TEST_SUITE_P(Seed, LibraryChecks, testing::Values(1, 2, 3));

TEST_P(LibraryChecks, InASearchOfTheLibrary) {
  ShowLibrary(1250);
  const ListDialog search = OpenDialog(kSearchButton, L"");
  TypeInto(search, kInputEdit, L"\\001\\");
  Click(search, kInputOk);

  std::set<CString> found, others;
  for (const CString& path : ReadLibrary()) {
    (path.Find(L"\\001\\") >= 0 ? found : others).insert(path);
  }
  ClickAround(manager, found);
  ApplyAndExpect(others);
}

TEST_P(LibraryChecks, InAnImportedList) {
  std::set<CString> paths;
  std::string csv = localdata::FormatCsvHeader();
  for (int i = 0; i < 210; ++i) {
    const CString& path = *paths.insert(FormatText(L"D:\\%d.exe", i)).first;
    csv +=
        FormatCsvRecord(localdata::MakeFileEntry(path, std::string(32, 'a'), std::string(40, 'b')));
  }
  WriteTestFile(WorkPath(L"list.csv"), csv);

  // What was unchecked in the library is no longer on the screen, and so stays.
  ShowLibrary(5);
  Click(manager, kRowBox);
  Pick(manager, kImportButton, WorkPath(L"list.csv"));
  ClickAround(manager, paths);
  ApplyAndExpect(ReadLibrary());
}

TEST_P(LibraryChecks, InTheAppendList) {
  std::set<CString> paths;
  for (int i = 0; i < 210; ++i) {
    WriteTestFile(*paths.insert(WorkPath(FormatText(L"new\\%d.bat", i))).first, "echo");
  }
  ShowLibrary(5);
  ListDialog append = OpenDialog(kAppendButton, L"追加文件");
  Pick(append, kAddFolderButton, WorkPath(L"new"));
  ClickAround(append, paths);

  SendMessageW(append, WM_CLOSE, 0, 0);
  append = OpenDialog(kAppendButton, L"追加文件");
  for (const ShownRow& row : append.GetRows()) {
    EXPECT_EQ(row.checked, checked.contains(row.GetPath())) << "after reopening";
  }
  SendMessageW(append, WM_CLOSE, 0, 0);
  ApplyAndExpect(ReadLibrary());
}

}  // namespace
