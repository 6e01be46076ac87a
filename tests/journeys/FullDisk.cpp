// Journeys on a full disk, which FullDiskTest.sh makes: the data, log and desktop folders lie on
// a small file system at C:\full. Each write there fails and says so, what was stored before stays
// whole, and the same write succeeds once there is room again.
#include <list>

#include "standins/logdb/LogStore.h"
#include "tests/journeys/StorageWrites.h"

namespace {

constexpr wchar_t kSmallDisk[] = L"C:\\full";
constexpr wchar_t kLogFile[] = L"C:\\ProgramData\\OrvBrannoc6\\Marvolt.exe.log";

// Takes all the room there is, and gives it back at the end of the scope.
class Filler {
 public:
  Filler() : m_path(CombinePath(kSmallDisk, L"filler")) {
    for (const wchar_t* name : {L"HostSetting.db", L"whitelist.db", L"Logs.db"})
      KeepIndexAndEmptyJournal(m_databases.emplace_back(name, ""));

    const UniqueHandle file = OpenFileHandle(m_path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_TRUE(file);
    const std::string chunk(1 << 20, 'x');
    bool isFull = false;
    for (DWORD size = static_cast<DWORD>(chunk.size()); size > 0; size /= 2) {
      for (DWORD written = size; written == size;) {
        if (!WriteFile(file.get(), chunk.data(), size, &written, nullptr)) {
          isFull |= GetLastError() == ERROR_DISK_FULL;
          break;
        }
      }
    }
    EXPECT_TRUE(isFull) << "no write answered ERROR_DISK_FULL";
  }
  Filler(const Filler&) = delete;
  Filler& operator=(const Filler&) = delete;
  ~Filler() { EXPECT_TRUE(DeleteFileW(m_path)); }

 private:
  // A database's journal keeps the room it once took; emptied, the next write needs more. Its
  // index is a mapped file which this file system would give room only when a page of it is first
  // touched, and fail with a fault where Windows fails the file's growth: so an open connection
  // keeps it, and a write has touched every page of it.
  static void KeepIndexAndEmptyJournal(Database& database) {
    int64_t version = 0;
    {
      Statement query = database.Query("PRAGMA user_version");
      ASSERT_TRUE(query.Step());
      version = query.GetInt(0);
    }
    database.ExecuteScript(("PRAGMA user_version = " + std::to_string(version)).c_str());
    database.ExecuteScript("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  CString m_path;
  std::list<Database> m_databases;
};

class FullDisk : public testing::TestWithParam<Write> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(GetFileAttributesW(kSmallDisk), INVALID_FILE_ATTRIBUTES)
        << "FullDiskTest.sh gives these tests their small disk";
  }

  Session session;
};

TEST_P(FullDisk, FailsEachWriteKeepsWhatWasStoredAndWritesAgainWithRoom) {
  const Write& write = GetParam();
  const std::vector<ActionRecord> records = LogStore().ListActions();
  const std::string log = ReadWholeFile(kLogFile).value_or("");
  ASSERT_FALSE(log.empty());
  {
    const Filler filler;
    write.write(session, Storage::kFull);
    EXPECT_TRUE(Responds(session.main));
  }

  ExpectEveryDatabaseWhole();
  const std::vector<ActionRecord> kept = LogStore().ListActions();
  ASSERT_GE(kept.size(), records.size());
  EXPECT_TRUE(std::equal(records.begin(), records.end(), kept.begin()));
  // Lines may have been lost, but the file is still one of whole characters after the old ones.
  const std::string keptLog = ReadWholeFile(kLogFile).value_or("");
  EXPECT_EQ(keptLog.substr(0, log.size()), log);
  EXPECT_EQ(keptLog.size() % sizeof(wchar_t), 0u);

  write.write(session, Storage::kWorks);
}

INSTANTIATE_TEST_SUITE_P(Installation, FullDisk, testing::ValuesIn(GetWritesOnAFullDisk()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
