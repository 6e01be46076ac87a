/*
 * Writes the expected cells to a text file and copies the workbook beside it under the same name;
 * the two are not compared here.
 */
#include "tests/support/Workbooks.h"

#include "tests/support/Test.h"

void ExpectWorkbook(const CString& path, const std::vector<SheetCells>& sheets) {
  // In the form that the readers print: a line for each sheet, and one for each of its cells.
  std::string lines;
  for (size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    lines += "Sheet" + std::to_string(sheet + 1) + "\n";
    for (size_t row = 0; row < sheets[sheet].size(); ++row) {
      for (size_t column = 0; column < sheets[sheet][row].size(); ++column) {
        const CString& text = sheets[sheet][row][column];
        // An empty cell gets no line but keeps its place: in a first row of "" and "a", the "a" is
        // written with row 0 and column 1.
        if (text.IsEmpty()) continue;
        lines += std::to_string(row) + "\t" + std::to_string(column) + "\t" + ToUtf8(text) + "\n";
      }
    }
  }

  static int count = 0;
  CString test = FromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
  // The name of a parameterized test contains a slash, which would be read as a folder.
  test.Replace(L"/", L"-");
  const CString copy = WorkPath(FormatText(L"workbooks\\%s-%d", test, ++count));
  WriteTestFile(copy + L".cells", lines);
  EXPECT_TRUE(CopyFileW(path, copy + L".xls", FALSE)) << "there is no workbook " << path;
}
