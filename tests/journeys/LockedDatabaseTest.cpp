// Another process holds a database of the installation locked, as a backup tool or a stuck
// service would. Each write to it fails, and says so, within the wait that a writer gives another;
// once the lock is gone the same write succeeds.
#include "standins/common/Database.h"
#include "tests/journeys/StorageWrites.h"

namespace {

// The whole database, for writing, as `BEGIN EXCLUSIVE` takes it.
class HeldLock {
 public:
  explicit HeldLock(const wchar_t* name) : m_database(name, "") {
    m_database.ExecuteScript("BEGIN EXCLUSIVE");
  }
  ~HeldLock() { m_database.ExecuteScript("ROLLBACK"); }

 private:
  Database m_database;
};

class LockedDatabase : public testing::TestWithParam<Write> {
 protected:
  Session session;
};

TEST_P(LockedDatabase, FailsEachWriteUntilTheLockIsGone) {
  const Write& write = GetParam();
  {
    const HeldLock lock(write.database);
    write.write(session, Storage::kLocked);
    EXPECT_TRUE(Responds(session.main));
  }
  write.write(session, Storage::kWorks);
}

INSTANTIATE_TEST_SUITE_P(Installation, LockedDatabase,
                         testing::ValuesIn(GetWritesOnLockedDatabases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
