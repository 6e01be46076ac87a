#include "standins/common/Database.h"

#include "tests/support/Stock.h"
#include "tests/support/Test.h"

namespace {

int64_t ReadEverything(Database& database) {
  Statement sum = database.Query("SELECT sum(length(text)) FROM rows");
  EXPECT_TRUE(sum.Step());
  return sum.GetInt(0);
}

// A connection that stays open, as the libraries' connections do, must not hold more the more of
// its file it reads, or its memory would follow the records as they grow.
TEST(Database, HoldsNoMoreForReadingMoreOfItsFile) {
  constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, text)";
  constexpr int kRows = 1000, kRowBytes = 1000;
  {
    Database database(L"PageCache.db", kSchema);
    database.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO rows SELECT i, hex(randomblob(? / 2)) FROM n",
        kRows, kRowBytes);
  }

  Database database(L"PageCache.db", kSchema);
  EXPECT_TRUE(database.Query("SELECT text FROM rows WHERE id = 1").Step());
  const size_t afterOneRow = CountHeapBytes();
  EXPECT_EQ(ReadEverything(database), int64_t{kRows} * kRowBytes);
  EXPECT_EQ(ReadEverything(database), int64_t{kRows} * kRowBytes);
  const size_t afterEverything = CountHeapBytes();
  EXPECT_LT(afterEverything, afterOneRow + 32 * 1024)
      << "the file is " << kRows * kRowBytes / 1024 << " KB";
}

}  // namespace
