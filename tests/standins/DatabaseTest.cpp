#include "standins/common/Database.h"

#include "tests/support/Stock.h"
#include "tests/support/Test.h"

namespace {

// The connections that the libraries keep open must not hold more the more they write and read,
// of their files or of their temporary tables, or their memory would follow the records.
TEST(Database, HoldsAFewPagesHoweverMuchItWritesAndReads) {
  constexpr int kRows = 1000, kRowBytes = 1000;
  constexpr size_t kFewPagesBytes = 160 * 1024;
  for (const std::string table : {"main.rows", "temp.rows"}) {
    SCOPED_TRACE(table);
    Database database(L"PageCache.db",
                      "CREATE TABLE IF NOT EXISTS main.rows (text);"
                      "CREATE TEMP TABLE IF NOT EXISTS rows (text)");
    const size_t opened = CountHeapBytes();
    database.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO " +
            table + " SELECT hex(randomblob(? / 2)) FROM n",
        kRows, kRowBytes);
    for (int read = 0; read < 2; ++read) {
      Statement sum = database.Query("SELECT sum(length(text)) FROM " + table);
      ASSERT_TRUE(sum.Step());
      EXPECT_EQ(sum.GetInt(0), int64_t{kRows} * kRowBytes);
    }
    EXPECT_LT(CountHeapBytes(), opened + kFewPagesBytes)
        << "for a table of " << kRows * kRowBytes / 1024 << " KB";
  }
}

}  // namespace
