// A process that writes to the installation's databases is killed at random moments of its work:
// a scan, an import, an apply and a burst of operation records. Afterwards every database is
// whole, and holds what was there before the work or what the work made of it, never a part.
//
// The scan is the installed program's, as a hidden console task. The import and the apply are the
// data manager's, called as the library manager calls it, and the records go through the
// program's own record writer: both in a process of this test's, which does nothing else.
//
// The moments come from a seed, printed, which MARVOLT_SEED sets again.
#include <random>

#include "host/log/Records.h"
#include "standins/localdata/Csv.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Store.h"
#include "standins/localdata/Waiting.h"
#include "tests/journeys/StorageWrites.h"
#include "tests/support/Libraries.h"

namespace {

constexpr int kKillsPerWork = 12;
constexpr int kLibraryFiles = 3000;
constexpr int kRecordsPushed = 400;
constexpr wchar_t kRecordAction[] = L"测试";

// Set in the process that does the work, which opens the event and signals it when it begins.
constexpr wchar_t kWorkerVariable[] = L"MARVOLT_KILLED_WORKER";
constexpr wchar_t kBegunEvent[] = L"Local\\MarvoltKilledWorkBegun";

bool IsWorker() {
  return GetEnvironmentVariableW(kWorkerVariable, nullptr, 0) > 0;
}

void SignalBegun() {
  const UniqueHandle begun(OpenEventW(EVENT_MODIFY_STATE, FALSE, kBegunEvent));
  SetEvent(begun.get());
}

unsigned GetSeed() {
  static const unsigned seed = [] {
    const wchar_t* given = _wgetenv(L"MARVOLT_SEED");
    const unsigned chosen = given ? wcstoul(given, nullptr, 10) : GetTickCount();
    std::cout << "MARVOLT_SEED=" << chosen << "\n";
    return chosen;
  }();
  return seed;
}

// What a work changes, as one comparable value.
using State = std::vector<CString>;

State ReadLibraryState() {
  const std::set<CString> paths = ReadLibrary();
  return {paths.begin(), paths.end()};
}

State ReadPushedRecords() {
  State details;
  for (const ActionRecord& record : LogStore().ListActions()) {
    if (record.action != kRecordAction) continue;
    // Anything else would be a record put together from two.
    EXPECT_EQ(record.result, L"成功");
    EXPECT_EQ(record.account, L"临时用户");
    details.push_back(record.detail);
  }
  return details;
}

// The work itself, in the worker process.
void Import() {
  std::string csv = localdata::FormatCsvHeader();
  for (int i = 0; i < kLibraryFiles; ++i) {
    const CString path = FormatText(L"D:\\导入\\%06d.exe", i);
    csv +=
        FormatCsvRecord(localdata::MakeFileEntry(path, std::string(32, 'a'), std::string(40, 'b')));
  }
  const CString file = WorkPath(L"imported.csv");
  WriteTestFile(file, csv);
  const localdata::UniqueDataMgr manager(localdata::DataManager::Create());
  SignalBegun();
  using localdata::TaskResult;
  ASSERT_EQ(localdata::RunTask(
                [&](ICSScanHandler* handler) { return manager->ImportList(handler, file); }),
            (TaskResult{0, kLibraryFiles}));
  // As the manager applies a list that was imported and left checked.
  ASSERT_EQ(localdata::RunTask([&](ICSScanHandler* handler) {
              return manager->ApplyList(handler, 2 | kApplyImported, nullptr);
            }),
            (TaskResult{0, kLibraryFiles}));
}

void Apply() {
  const localdata::UniqueDataMgr manager(localdata::DataManager::Create());
  SignalBegun();
  // The library view searched for a third of it, with the check-all box cleared.
  ASSERT_EQ(localdata::RunTask([&](ICSScanHandler* handler) {
              return manager->ApplyList(handler, 2 | kApplyLibrary | kApplyInverted, L"\\000\\");
            }).error,
            0);
}

void PushRecords() {
  SignalBegun();
  for (int i = 0; i < kRecordsPushed; ++i)
    LogAction(kRecordAction, L"成功", FormatText(L"%d", i));
}

// A full-disk scan that finds these and nothing else.
void PrepareScan() {
  localdata::Store store;
  for (const wchar_t* folder :
       {L"C:\\windows", L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\work"}) {
    store.AddPath(localdata::PathList::ScanExceptions, folder, true);
  }
  FillLibrary(kLibraryFiles);
  for (int i = 0; i < 200; ++i)
    WriteTestFile(FormatText(L"C:\\plant\\批处理\\%03d.bat", i), std::to_string(i));
}

void PrepareLibrary() {
  FillLibrary(kLibraryFiles);
}

struct Work {
  const char* name;
  void (*prepare)();
  void (*run)();  // Null: the installed program does it, as a hidden scan task.
  State (*read)();
  // Records come one by one: any first part of them is a state that may be left.
  bool isSequence = false;
};

void PrintTo(const Work& work, std::ostream* out) {
  *out << work.name;
}

const Work kWorks[] = {
    {"Scan", PrepareScan, nullptr, ReadLibraryState},
    {"Import", PrepareLibrary, Import, ReadLibraryState},
    {"Apply", PrepareLibrary, Apply, ReadLibraryState},
    {"RecordPush", [] {}, PushRecords, ReadPushedRecords, true},
};

class KilledWriters : public testing::TestWithParam<Work> {
 protected:
  // Returns the process, once its work has begun.
  std::unique_ptr<ChildProcess> Start() {
    const Work& work = GetParam();
    if (!work.run) {
      return std::make_unique<ChildProcess>(Installed(L"Marvolt.exe"),
                                            L"/ScanTask /Hide /TaskId 7");
    }
    const UniqueHandle begun(CreateEventW(nullptr, TRUE, FALSE, kBegunEvent));
    SetEnvironmentVariableW(kWorkerVariable, L"1");
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    auto worker = std::make_unique<ChildProcess>(
        GetModulePath(nullptr),
        FormatText(L"--gtest_filter=%hs.%hs", test.test_suite_name(), test.name()));
    SetEnvironmentVariableW(kWorkerVariable, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
      return WaitForSingleObject(begun.get(), 0) == WAIT_OBJECT_0 || worker->HasEnded();
    }));
    return worker;
  }
};

TEST_P(KilledWriters, LeaveEveryDatabaseWholeWithTheOldOrTheNewState) {
  const Work& work = GetParam();
  if (IsWorker()) return work.run();

  work.prepare();
  const State before = work.read();
  std::unique_ptr<ChildProcess> process = Start();
  DWORD startedAt = GetTickCount();
  EXPECT_EQ(process->Wait(), work.run ? 0 : 1) << process->GetOutput();
  const DWORD lastsMs = GetTickCount() - startedAt;
  State after = work.read();
  ASSERT_NE(after, before);
  if (work.isSequence) after.erase(after.begin(), after.begin() + std::ssize(before));
  std::cout << work.name << " lasts " << lastsMs << " ms\n";

  std::mt19937 random(GetSeed() ^ static_cast<unsigned>(std::hash<std::string>()(work.name)));
  std::map<CString, int> outcomes;
  for (int kill = 0; kill < kKillsPerWork; ++kill) {
    work.prepare();
    const State old = work.read();
    const DWORD killAfterMs = std::uniform_int_distribution<DWORD>(0, lastsMs)(random);
    process = Start();
    startedAt = GetTickCount();
    (void)WaitUntil([&] { return process->HasEnded(); },
                    killAfterMs - std::min(killAfterMs, GetTickCount() - startedAt));
    const bool killed = TerminateProcess(process->GetHandle(), 0);
    EXPECT_NE(process->Wait(), -1);
    process.reset();

    ExpectEveryDatabaseWhole();
    State left = work.read();
    if (work.isSequence) {
      // What was there, then a first part of what was pushed, in order.
      ASSERT_GE(left.size(), old.size());
      EXPECT_TRUE(std::equal(old.begin(), old.end(), left.begin()));
      left.erase(left.begin(), left.begin() + std::ssize(old));
      EXPECT_TRUE(std::equal(left.begin(), left.end(), after.begin(),
                             after.begin() + std::min(left.size(), after.size())));
      ++outcomes[!killed ? L"ended" : left.empty() ? L"none" : L"some"];
      continue;
    }
    const bool isOld = left == old, isNew = left == after;
    EXPECT_TRUE(isOld || isNew) << "killed after " << killAfterMs << " ms: " << left.size()
                                << " entries, not " << old.size() << " or " << after.size();
    ++outcomes[!killed ? L"ended" : isOld ? L"old" : isNew ? L"new" : L"part"];
  }
  for (const auto& [outcome, count] : outcomes)
    std::cout << work.name << ": " << outcome << " " << count << "\n";
}

INSTANTIATE_TEST_SUITE_P(Installation, KilledWriters, testing::ValuesIn(kWorks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
