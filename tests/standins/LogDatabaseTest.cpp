/*
 * Writes records through the store or servicectl and reads them back through the installed log
 * library, comparing order, filters, paging and search with plain lists. Most reads go through one
 * helper, which also compares the library's count with the records it fetched. Records come back
 * newest first, and the expected lists are written in that order. The tests share one log database
 * but use different kinds of record, so they do not see each other's.
 */
#include "logs/LogDatabase.h"

#include <numeric>
#include <random>

#include "logs/RowFormat.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/Test.h"

namespace {

using Texts = std::vector<CString>;

// One value of each record that the installed library finds. Its count has to agree.
Texts Find(const LogQuery& query, const char* key, int page = LogDatabase::kAllPages) {
  // Loaded once and kept for all calls, so each query also shows that records added since the load
  // are found.
  static const std::shared_ptr<LogDatabase> database = LogDatabase::Load();
  Texts found;
  EXPECT_TRUE(database->Fetch(query, page, [&](TARN::ITarnData& record) {
    found.push_back(GetStringValue(record, key));
    return true;
  }));
  // The count is of all matching records, so it can be compared only with a fetch of all pages.
  if (page == LogDatabase::kAllPages) {
    EXPECT_EQ(database->Count(query), std::ssize(found));
  }
  return found;
}

TEST(LogDatabase, AgreesWithAPlainListWhateverTheOrderOfArrival) {
  struct Known {
    int hours;
    int type;
    CString path;
  };
  std::vector<Known> known;
  // A fixed seed, so that a failure comes again on the next run.
  std::mt19937 random(7);
  LogStore store;
  // Each record has an hour of its own, and there are more of them than "max_count".
  std::vector<int> hours(1300);
  std::iota(hours.begin(), hours.end(), 0);
  std::ranges::shuffle(hours, random);
  // The batches add up to 1300, which uses each hour once. known.size() is the place of the next
  // one.
  for (const int batch : {1, 700, 1, 1, 97, 500}) {
    store.Add(GetRecordKind("program-log"), batch, [&](int) {
      const int age = hours[known.size()];
      known.push_back({age, 1 + static_cast<int>(random() % 2), FormatText(L"C:\\%d.exe", age)});
      return NewRecord{TarnData({{"path", ToUtf8(known.back().path)}, {"type", known.back().type}}),
                       age * 3600 + 1800};
    });
  }
  // The least age first, which is the order that the library has to give.
  std::ranges::sort(known, {}, &Known::hours);

  for (const int type : {0, 1, 2}) {
    for (const int limitHours : {0, 24, 720}) {
      for (const wchar_t* search : {L"", L"7.EXE"}) {
        SCOPED_TRACE(FormatText(L"type %d, %d hours, '%s'", type, limitHours, search));
        LogQuery query{"QueryAppCtrlLogCount", "QueryAppCtrlLogData", search, {{"type", type}}};
        if (limitHours) query.SetInt("time_limit", limitHours * 3600);

        Texts expected;
        for (const Known& record : known) {
          // A type or limit of 0 stands for no filter. Ages are half an hour past the full hour,
          // so a limit of 24 hours lies between 23.5 and 24.5 and the seconds that the test takes
          // do not matter.
          if ((!type || record.type == type) && (!limitHours || record.hours < limitHours) &&
              record.path.FindNoCase(search) >= 0) {
            expected.push_back(record.path);
          }
        }
        EXPECT_EQ(Find(query, "path"), expected);

        Texts paged;
        // Goes on past the last page with rows: a page beyond the end has to succeed and be empty.
        // With nothing expected, that is pages 0 and 1.
        for (int page = 0; page <= std::ssize(expected) / kLogPageSize + 1; ++page) {
          const Texts rows = Find(query, "path", page);
          EXPECT_LE(std::ssize(rows), kLogPageSize);
          paged.insert(paged.end(), rows.begin(), rows.end());
        }
        EXPECT_EQ(paged, expected);
      }
    }
  }
}

TEST(LogDatabase, SearchTextIsData) {
  // "axb" is there for the search for "a_b": as a wildcard, the underscore would find both.
  const Texts ids = {L"100%", L"a_b", L"it's", L"\"quoted\"", L"' OR 1=1 --", L"安全U盘", L"axb"};
  LogStore().Add(GetRecordKind("device-log"), static_cast<int>(ids.size()), [&](int index) {
    return NewRecord{TarnData({{"InstanceId", ToUtf8(ids[index])}})};
  });
  // Matching ignores case next to Chinese text too, and covers the values but not the keys, so
  // "InstanceId" finds nothing.
  const std::pair<const wchar_t*, Texts> cases[] = {
      {L"%", {ids[0]}},   {L"a_b", {ids[1]}},   {L"'", {ids[4], ids[2]}}, {L"\"", {ids[3]}},
      {ids[4], {ids[4]}}, {L"全u盘", {ids[5]}}, {L"InstanceId", {}}};
  for (const auto& [search, expected] : cases) {
    EXPECT_EQ(Find({"QueryUdiskLogCount", "QueryUdiskLogData", search}, "InstanceId"), expected)
        << CString(search);
  }
}

TEST(LogDatabase, TheRoleFilterIgnoresTheDeviceRight) {
  // 15 and 31 differ only in 0x10, and both are found. -1 has all of the bits as well and is still
  // left out, so comparing the low four bits alone would not do.
  for (const int role : {15, 31, 3, -1, 0}) {
    ServiceCtl(FormatText(L"record add user-log account=u%d role=%d", role, role));
  }
  EXPECT_EQ(Find({"QueryActionLogCount", "QueryActionLogData", L"", {{"type", 15}}}, "account"),
            (Texts{L"u31", L"u15"}));
}

TEST(LogDatabase, ADamagedRecordFailsItsQueryAndNeverTheProcess) {
  LogStore().Add(GetRecordKind("hardening-log"),
                 {TarnData({{"filepath", "C:\\intact"}, {"type", 1}})});
  Database database(L"Logs.db", "");
  // With max(), SQLite takes the plain column from the row that holds the maximum, so packed
  // belongs to that id.
  Statement newest = database.Query("SELECT max(id), packed FROM records");
  ASSERT_TRUE(newest.Step());
  const int64_t id = newest.GetInt(0);
  const std::string intact = newest.GetUtf8(1);
  // Ends the read before the updates, which could otherwise meet a statement that is still open.
  newest.Reset();

  using namespace std::string_literals;
  // The last one puts the record back as it was.
  const std::pair<std::string, bool> packings[] = {
      {"filepath\0"s, false},                     // A key without its value.
      {"filepath\0?C:\\intact\0"s, false},        // A value of no known kind.
      {"type\0#1x\0filepath\0$C:\\x\0"s, false},  // Not wholly a number.
      {"type\0#\0"s, false},
      {intact, true},
  };
  const LogQuery query{"QuerySecRfmLogCount", "QuerySecRfmLogData"};
  const std::shared_ptr<LogDatabase> logs = LogDatabase::Load();
  for (const auto& [packed, readable] : packings) {
    SCOPED_TRACE(testing::PrintToString(packed));
    database.Execute("UPDATE records SET packed = ? WHERE id = ?", packed, id);
    Texts paths;
    // A damaged record makes Fetch answer false without handing it over. The same library object
    // then has to read the restored record.
    EXPECT_EQ(logs->Fetch(query, LogDatabase::kAllPages,
                          [&](TARN::ITarnData& record) {
                            paths.push_back(GetStringValue(record, "filepath"));
                            return true;
                          }),
              readable);
    EXPECT_EQ(paths, readable ? Texts{L"C:\\intact"} : Texts{});
  }
}

TEST(LogDatabase, ServiceCtlAddsAllOrNothingAndSetsTheEvent) {
  const RecordKind& kind = GetRecordKind("network-alarm");
  const UniqueHandle changed(CreateEventW(nullptr, FALSE, FALSE, kind.changeEvent));

  // The third number is too large.
  ChildProcess broken(Installed(L"servicectl.exe"),
                      L"record fill network-alarm 12 alarmCnt={n}000000000");
  EXPECT_EQ(broken.Wait(), 1);
  EXPECT_EQ(WaitForSingleObject(changed.get(), 0), WAIT_TIMEOUT);

  ServiceCtl(L"record fill network-alarm 2 remoteport=80{n}");
  EXPECT_EQ(WaitForSingleObject(changed.get(), 0), WAIT_OBJECT_0);
  // Just the two records of the second command: the first two of the failed one, valid by
  // themselves, were not kept.
  EXPECT_EQ(Find({"QueryNetDefenseAlmCount", "QueryNetDefenseAlmData"}, "remoteport"),
            (Texts{L"802", L"801"}));
}

}  // namespace
