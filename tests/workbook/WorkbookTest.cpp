#include "platform/workbook/Workbook.h"

#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"
#include "tests/support/Workbooks.h"

namespace {

constexpr wchar_t kPair[] = L"\U00020BB7";

CString Repeat(const wchar_t* text, int times) {
  CString repeated;
  while (times-- > 0)
    repeated += text;
  return repeated;
}

void Fill(CWorksheet& sheet, const SheetCells& rows) {
  for (int row = 0; row < std::ssize(rows); ++row) {
    for (int column = 0; column < std::ssize(rows[row]); ++column) {
      ASSERT_TRUE(sheet.SetText(row, column, rows[row][column]));
    }
  }
}

void SaveAndExpect(const CWorkbook& book, const std::vector<SheetCells>& sheets) {
  const CString path = WorkPath(L"导出.xls");
  ASSERT_TRUE(book.Save(path));
  ExpectWorkbook(path, sheets);

  // The system's own reader of compound files.
  IStorage* storage = nullptr;
  IStream* stream = nullptr;
  constexpr DWORD kMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
  ASSERT_EQ(StgOpenStorage(path, nullptr, kMode, nullptr, 0, &storage), S_OK);
  EXPECT_EQ(storage->OpenStream(L"Workbook", nullptr, kMode, 0, &stream), S_OK);
  if (stream) stream->Release();
  storage->Release();
}

void ExpectRoundTrip(const SheetCells& rows) {
  CWorkbook book;
  Fill(book.GetSheet(0), rows);
  SaveAndExpect(book, {rows});
}

TEST(Workbook, SmallFiles) {
  ExpectRoundTrip({});
  ExpectRoundTrip({{L"序号", L"", L"café"}, {}, {L"=1+1", L"序号", L"007", L"a\r\nb\t"}});
}

TEST(Workbook, CellsInAnyOrderAndAtTheLimits) {
  CWorkbook book;
  CWorksheet& sheet = book.GetSheet(0);
  book.AddSheet();
  EXPECT_TRUE(book.AddSheet().SetText(0, 0, L"third"));
  EXPECT_TRUE(sheet.SetText(1, 1, L"replaced"));
  EXPECT_TRUE(sheet.SetText(1, 1, L"b"));
  EXPECT_TRUE(sheet.SetText(1, 0, nullptr));
  EXPECT_TRUE(sheet.SetText(0, 255, L"right"));
  EXPECT_TRUE(sheet.SetText(65535, 0, L"bottom"));
  EXPECT_TRUE(sheet.SetText(0, 0, L"emptied"));
  EXPECT_TRUE(sheet.SetText(0, 0, L""));
  for (const auto& [row, column] : {std::pair(65536, 0), {0, 256}, {-1, 0}, {0, -1}}) {
    EXPECT_FALSE(sheet.SetText(row, column, L"outside"));
  }

  SheetCells first(65536);
  first[0].resize(256);
  first[0][255] = L"right";
  first[1] = {L"NULL", L"b"};
  first[65535] = {L"bottom"};
  SaveAndExpect(book, {first, {}, {{L"third"}}});
}

TEST(Workbook, OverlongAndMalformedTextsAreMadeToFit) {
  const CString full = Repeat(L"长", 32767);
  CWorkbook book;
  Fill(book.GetSheet(0), {{full, full + L"x", full.Mid(1) + kPair, Repeat(L"x", 100000)},
                          {L"a\xD842", L"\xDFB7\xD842\xDFB7\xD842z"}});
  SaveAndExpect(book, {{{full, full, full.Mid(1), Repeat(L"x", 32767)},
                        {L"a\xFFFD", L"\xFFFD\xD842\xDFB7\xFFFDz"}}});
}

// The first text leaves from none to a dozen bytes of its record to the second.
TEST(Workbook, TextsAcrossTheEndOfARecord) {
  for (int room = 0; room <= 12; ++room) {
    const CString filler = Repeat(L"-", 8224 - 8 - 3 - room);
    ExpectRoundTrip(
        {{filler, Repeat(kPair, 5000), Repeat(L"é", 9000), Repeat(L"汉", 5000), L"end"}});
  }
}

// The header lists the allocation table of the first 7 MB, and each further list that of 8 more.
TEST(Workbook, LargeFiles) {
  for (const int rowCount : {217, 218, 480}) {
    SheetCells rows;
    for (int row = 0; row < rowCount; ++row) {
      rows.push_back({FormatText(L"%03d", row) + Repeat(L"x", 32600)});
    }
    ExpectRoundTrip(rows);
  }
}

int g_writesLeft = 0;

BOOL WINAPI WriteUntilDiskIsFull(HANDLE file, LPCVOID bytes, DWORD size, DWORD* written,
                                 OVERLAPPED* overlapped) {
  return g_writesLeft-- != 0 &&
         ScopedImport<decltype(WriteFile)>::real(file, bytes, size, written, overlapped);
}

TEST(Workbook, FailedSaveLeavesTheFolderAsItWas) {
  const CString folder = WorkPath(L"failing");
  const CString path = folder + L"\\old.xls";
  WriteTestFile(path, "old");
  CWorkbook book;
  Fill(book.GetSheet(0), {{L"new"}});

  EXPECT_FALSE(book.Save(folder + L"\\missing\\new.xls"));
  {
    const UniqueHandle inUse = OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(book.Save(path));
  }
  for (int failingWrite = 0; failingWrite < 4; ++failingWrite) {
    g_writesLeft = failingWrite;
    const ScopedImport fullDisk(&WriteFile, &WriteUntilDiskIsFull);
    EXPECT_FALSE(book.Save(path));
  }

  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_TRUE(DeleteFileW(path) && RemoveDirectoryW(folder)) << "a draft was left behind";
}

}  // namespace
