// Our half of WorkbookBench.sh: writes the cells of cells.txt and prints the time and memory taken.
#include "bench/Bench.h"
#include "platform/workbook/Workbook.h"
#include "tests/support/Test.h"

TEST(WorkbookBench, WritesAFullSheet) {
  constexpr int kColumns = 10;
  // UTF-16 texts, each with its terminator.
  const std::string input = ReadWholeFile(WorkPath(L"cells.txt")).value();
  const double before = GetMemoryMb().current;

  const double ms = MeasureMs(3, [&] {
    CWorkbook book;
    CWorksheet& sheet = book.GetSheet(0);
    const auto* text = reinterpret_cast<const wchar_t*>(input.data());
    for (int cell = 0; cell < CWorksheet::kMaxRows * kColumns; ++cell, text += wcslen(text) + 1) {
      sheet.SetText(cell / kColumns, cell % kColumns, text);
    }
    ASSERT_TRUE(book.Save(WorkPath(L"ours.xls")));
  });
  std::printf("took %f %f\n", ms, GetMemoryMb().peak - before);
}
