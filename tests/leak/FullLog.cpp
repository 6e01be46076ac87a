// Run by FullLogTest.sh.
#include "logs/leak/LeakLogItems.h"
#include "logs/leak/LeakLogReader.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/Test.h"

TEST(LeakLogParser, KeepsTheLast100001RecordsInLittleMemory) {
  std::string bytes;
  RawRecord record{.result = "r", .description = "d", .detail = "x"};
  for (record.count = 1; record.count <= 100002; ++record.count)
    bytes += Bytes(record);

  const auto records = ParseLeakLogRecords(bytes);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->size(), 100001u);
  EXPECT_EQ(records->front().count, 2u);
  EXPECT_LT(sizeof(LeakLogItem), 300u) << "texts are to be held at their own length";
}

// The format bounds neither the file nor a gap in it: this one is larger than the address space of
// a 32-bit process, and the file system keeps its gap off the disk.
TEST(LeakLogReader, ReadsAFileOfAnySize) {
  const CString path = WorkPath(L"large");
  {
    const UniqueHandle file = OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_TRUE(WriteAll(file.get(), LogHeader() + Bytes({.time = 1, .count = 1}) + Le32(0)));
    ASSERT_TRUE(SetFilePointerEx(file.get(), {.QuadPart = 0x100000100ll}, nullptr, FILE_BEGIN));
    ASSERT_TRUE(WriteAll(file.get(), Bytes({.time = 2, .count = 2})));
  }
  CLeakLogReader reader;
  ASSERT_TRUE(reader.Open(path));
  const LeakLogRecords* records = reader.GetRecords();
  ASSERT_TRUE(records);
  std::vector<uint32_t> counts;
  for (const LeakLogRecord& record : *records)
    counts.push_back(record.count);
  reader.Unlock();
  EXPECT_EQ(counts, (std::vector<uint32_t>{2, 1}));
}
