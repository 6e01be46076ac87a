// Run by FullLogTest.sh.
#include "logs/leak/LeakLogItems.h"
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
