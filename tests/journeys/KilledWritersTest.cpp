// A process that writes to the installation's databases is killed at random moments of its work:
// a scan, an import, an apply and a burst of operation records. Afterwards every database is
// whole, and holds what was there before the work or what the work made of it, never a part.
//
// The scan, the import and the apply are the installed program's own: a hidden console task, and
// its library manager driven as a person would. The records go through the program's record
// writer in a process of this test's, which does nothing else.
//
// The moments come from a seed, printed, which MARVOLT_SEED sets again.
#include <random>

#include "host/log/Records.h"
#include "standins/localdata/Csv.h"
#include "standins/localdata/Store.h"
#include "tests/journeys/StorageWrites.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"

namespace {

constexpr int kLibraryFiles = 5000;
constexpr int kImportedFiles = 3000;
constexpr int kRecordsPushed = 400;
constexpr wchar_t kRecordAction[] = L"测试";
constexpr wchar_t kManagerTitle[] = L"白名单库管理";

// Set in the process that pushes records, which opens the event and signals it when it begins.
constexpr wchar_t kWorkerVariable[] = L"MARVOLT_KILLED_WORKER";
constexpr wchar_t kBegunEvent[] = L"Local\\MarvoltKilledWorkBegun";

bool IsWorker() {
  return GetEnvironmentVariableW(kWorkerVariable, nullptr, 0) > 0;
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

// The process that does a work, and what a person has open in it.
struct Worker {
  ChildProcess& GetProcess() { return marvolt ? *marvolt : *other; }

  std::unique_ptr<Marvolt> marvolt;
  std::unique_ptr<ChildProcess> other;
  ListDialog manager;
};

// A part of a work: `begin` sets it going and returns once it runs; `end` waits for its end in a
// process that is left alone.
struct Phase {
  void (*begin)(Worker& worker);
  void (*end)(Worker& worker);
};

void OpenManager(Worker& worker) {
  worker.marvolt = std::make_unique<Marvolt>(L"/OpenWhiteListManage");
  worker.marvolt->SignIn();
  worker.manager = ListDialog(worker.marvolt->WaitForWindow(kManagerTitle));
}

void ExitProgram(Worker& worker) {
  EXPECT_EQ(worker.marvolt->Exit(), 1);
}

// The manager applies what it shows; the confirmation is the last step before the write.
void BeginApply(Worker& worker) {
  worker.manager.Click(kApplyButton);
  EXPECT_EQ(AnswerMessageBox(), L"您确定要将当前修改应用到系统白名单库中吗？");
}

void EndApply(Worker& worker) {
  EXPECT_EQ(AnswerMessageBox(), L"应用成功！");
  ExitProgram(worker);
}

// A list exported elsewhere, with none of the library's files in it.
CString WriteImportedList() {
  std::string csv = localdata::FormatCsvHeader();
  for (int i = 0; i < kImportedFiles; ++i) {
    const CString path = FormatText(L"D:\\导入\\%06d.exe", i);
    csv +=
        FormatCsvRecord(localdata::MakeFileEntry(path, std::string(32, 'a'), std::string(40, 'b')));
  }
  const CString file = WorkPath(L"imported.csv");
  WriteTestFile(file, csv);
  return file;
}

void BeginImport(Worker& worker) {
  static const CString file = WriteImportedList();
  OpenManager(worker);
  Pick(worker.manager, kImportButton, file);
}

// The imported list's first page is asked for before the message, and until it has come the
// manager refuses its buttons.
void EndImport(Worker& worker) {
  EXPECT_EQ(AnswerMessageBox(), FormatText(L"导入完成，共计%d个文件。", kImportedFiles));
  EXPECT_TRUE(WaitUntil([&] { return worker.manager.GetNumbers() == L"1-100"; }));
}

// The whole library shown, and every file of it unchecked.
void BeginLibraryApply(Worker& worker) {
  OpenManager(worker);
  worker.manager.Click(kShowButton);
  EXPECT_TRUE(WaitUntil([&] { return worker.manager.GetNumbers() == L"1-100"; }));
  worker.manager.Click(kCheckAllBox);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<ShownRow> rows = worker.manager.GetRows();
    return std::ranges::none_of(rows, &ShownRow::checked);
  }));
  BeginApply(worker);
}

// A full-disk scan, as a hidden console task, that finds these and nothing else.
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

void BeginScan(Worker& worker) {
  worker.other =
      std::make_unique<ChildProcess>(Installed(L"Marvolt.exe"), L"/ScanTask /Hide /TaskId 7");
}

// Another run of this test, which pushes the records and does nothing else.
void BeginRecordPush(Worker& worker) {
  const UniqueHandle begun(CreateEventW(nullptr, TRUE, FALSE, kBegunEvent));
  SetEnvironmentVariableW(kWorkerVariable, L"1");
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  worker.other = std::make_unique<ChildProcess>(
      GetModulePath(nullptr),
      FormatText(L"--gtest_filter=%hs.%hs", test.test_suite_name(), test.name()));
  SetEnvironmentVariableW(kWorkerVariable, nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    return WaitForSingleObject(begun.get(), 0) == WAIT_OBJECT_0 || worker.other->HasEnded();
  }));
}

void PushRecords() {
  const UniqueHandle begun(OpenEventW(EVENT_MODIFY_STATE, FALSE, kBegunEvent));
  SetEvent(begun.get());
  for (int i = 0; i < kRecordsPushed; ++i)
    LogAction(kRecordAction, L"成功", FormatText(L"%d", i));
}

template <int kExitCode>
void EndOnItsOwn(Worker& worker) {
  EXPECT_EQ(worker.other->Wait(), kExitCode) << worker.other->GetOutput();
}

struct Work {
  const char* name;
  void (*prepare)();
  State (*read)();
  std::vector<Phase> phases;
  int kills;
  // Records come one by one: any first part of them is a state that may be left.
  bool isSequence = false;
};

void PrintTo(const Work& work, std::ostream* out) {
  *out << work.name;
}

const Work kWorks[] = {
    {"Scan", PrepareScan, ReadLibraryState, {{BeginScan, EndOnItsOwn<1>}}, 12},
    // Of a few files, so that the import's own transaction is what most of it writes.
    {"Import",
     [] { FillLibrary(30); },
     ReadLibraryState,
     {{BeginImport, EndImport}, {BeginApply, EndApply}},
     8},
    {"Apply",
     [] { FillLibrary(kLibraryFiles); },
     ReadLibraryState,
     {{BeginLibraryApply, EndApply}},
     8},
    {"RecordPush", [] {}, ReadPushedRecords, {{BeginRecordPush, EndOnItsOwn<0>}}, 12, true},
};

class KilledWriters : public testing::TestWithParam<Work> {};

TEST_P(KilledWriters, LeaveEveryDatabaseWholeWithTheOldOrTheNewState) {
  const Work& work = GetParam();
  if (IsWorker()) return PushRecords();

  // Once left alone, for how long each phase runs and what it all makes.
  work.prepare();
  const State before = work.read();
  std::vector<DWORD> phaseMs;
  {
    Worker worker;
    for (const Phase& phase : work.phases) {
      phase.begin(worker);
      const DWORD startedAt = GetTickCount();
      phase.end(worker);
      phaseMs.push_back(GetTickCount() - startedAt);
      std::cout << work.name << " phase " << phaseMs.size() << " lasts " << phaseMs.back()
                << " ms\n";
    }
  }
  State after = work.read();
  ASSERT_NE(after, before);
  if (work.isSequence) after.erase(after.begin(), after.begin() + std::ssize(before));

  std::mt19937 random(GetSeed() ^ static_cast<unsigned>(std::hash<std::string>()(work.name)));
  const DWORD totalMs = std::accumulate(phaseMs.begin(), phaseMs.end(), DWORD{0});
  std::map<CString, int> outcomes;
  for (int kill = 0; kill < work.kills; ++kill) {
    work.prepare();
    const State old = work.read();
    const DWORD killAfterMs = std::uniform_int_distribution<DWORD>(0, totalMs)(random);
    bool killed = false;
    {
      Worker worker;
      DWORD left = killAfterMs;
      for (size_t at = 0; at < work.phases.size(); ++at) {
        work.phases[at].begin(worker);
        ChildProcess& process = worker.GetProcess();
        if (left >= phaseMs[at] && at + 1 < work.phases.size()) {
          work.phases[at].end(worker);
          left -= phaseMs[at];
          continue;
        }
        // The process's end, or the moment, whichever comes first.
        (void)WaitForSingleObject(process.GetHandle(), left);
        killed = TerminateProcess(process.GetHandle(), 0);
        EXPECT_NE(process.Wait(), -1);
        break;
      }
    }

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
