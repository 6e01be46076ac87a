/*
 * Performs single writes through the program's windows or the console and checks what was stored,
 * shown and recorded. A table pairs each action with the database it writes, and two getters
 * filter that table for the locked and the full-disk journeys. The storage argument tells an
 * action what to expect, and sometimes which input to use; nothing here locks a database or fills
 * the disk, so the caller does that first. The actions share a session, whose constructor sets the
 * white list and work mode that they start from.
 */
#include "tests/journeys/StorageWrites.h"

#include "standins/common/Crypto.h"
#include "standins/common/Database.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/localdata/Store.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using enum CProgramWhiteListPage::ElementId;

constexpr wchar_t kManagerTitle[] = L"白名单库管理";
constexpr wchar_t kPlantScript[] = L"C:\\plant\\启动.bat";

// A record that tells of a write's failure cannot be written where the disk is full.
void ExpectRecord(Session& session, Storage storage, const wchar_t* action, const wchar_t* detail) {
  // With a locked database a record of the failure is still expected, so the log itself must be
  // writable then.
  if (storage == Storage::kFull) return;
  EXPECT_TRUE(
      session.records.WaitFor(action, storage == Storage::kWorks ? L"成功" : L"失败", detail));
}

// The manager over the main window, showing the library.
ListDialog OpenManager(Session& session) {
  Forward(L"/OpenWhiteListManage");
  const ListDialog manager(session.marvolt.WaitForWindow(kManagerTitle));
  manager.Click(kShowButton);
  // Fits the three entries that the session's constructor fills in. A scan that worked leaves one
  // entry, so the manager can't be opened this way after it in the same session.
  EXPECT_TRUE(WaitUntil([&] { return manager.GetNumbers() == L"1-3"; }));
  return manager;
}

void CloseManager(Session& session, const ListDialog& manager) {
  ClickElement(manager, SC_CLOSE);
  // The next action may click the main window, which has to be enabled again by then.
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(session.main); }));
}

void SetWorkMode(Session& session, Storage storage) {
  ClickElement(session.main, kProtectSelector);
  ExpectRecord(session, storage, L"设置", L"设置防护模式：防护");
  // The session starts in mode 1, so a failed change to 2 must leave 1 stored.
  const wchar_t* mode = storage == Storage::kWorks ? L"work-mode\t2" : L"work-mode\t1";
  EXPECT_TRUE(WaitUntil([&] { return ServiceCtl(L"settings").Find(mode) >= 0; }));
  EXPECT_TRUE(Responds(session.main));
}

void Apply(Session& session, Storage storage) {
  const ListDialog manager = OpenManager(session);
  // Only a change from the present state counts, so this works whether the first row starts ticked
  // or not.
  const bool wasChecked = manager.GetRows().at(0).checked;
  manager.Click(kRowBox, 0);
  ASSERT_TRUE(WaitUntil([&] { return manager.GetRows().at(0).checked != wasChecked; }));
  std::set<CString> checked;
  for (const ShownRow& row : manager.GetRows()) {
    if (row.checked) checked.insert(row.GetPath());
  }
  // Read before the click, because a failed apply must leave exactly this. With three ticked rows,
  // unticking the first leaves two paths in `checked`, and a successful apply leaves those two in
  // the library.
  const std::set<CString> before = ReadLibrary();
  manager.Click(kApplyButton);
  EXPECT_EQ(AnswerMessageBox(), L"您确定要将当前修改应用到系统白名单库中吗？");
  EXPECT_EQ(AnswerMessageBox(), storage == Storage::kWorks ? L"应用成功！" : L"应用失败！");
  ExpectRecord(session, storage, L"白名单", L"白名单应用列表");
  EXPECT_EQ(ReadLibrary(), storage == Storage::kWorks ? checked : before);
  CloseManager(session, manager);
}

std::vector<CString> ListExports() {
  std::vector<CString> names;
  WIN32_FIND_DATAW entry;
  const Unique<HANDLE, &FindClose> search(FindFirstFileW(GetDesktop() + L"\\rudozo_*", &entry));
  // No match also ends here, so a desktop without exports gives an empty list.
  if (search.get() == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(entry.cFileName);
  } while (FindNextFileW(search.get(), &entry));
  return names;
}

void Export(Session& session, Storage storage) {
  // Earlier exports would spoil both the count of one and the check that a failure leaves nothing.
  for (const CString& name : ListExports())
    DeleteFileW(CombinePath(GetDesktop(), name));
  const ListDialog manager = OpenManager(session);
  const int rows = static_cast<int>(manager.GetRows().size());
  Pick(manager, kExportButton);
  if (storage == Storage::kWorks) {
    // The number is that of the rows, not of the files on the desktop: three rows announce 3, yet
    // one file appears.
    EXPECT_EQ(AnswerMessageBox(), FormatText(L"导出完成，共计%d个文件。", rows));
    EXPECT_EQ(ListExports().size(), 1u);
  } else {
    EXPECT_EQ(AnswerMessageBox(), L"导出失败! （磁盘空间不足）");
    // Not even a part of it.
    EXPECT_TRUE(ListExports().empty());
  }
  CloseManager(session, manager);
}

// The page goes back to what it showed; only the record tells of the failure.
void Scan(Session& session, Storage storage) {
  const std::set<CString> before = ReadLibrary();
  ClickElement(session.main, kScanButton);
  // A short scan can end between two looks at the button, so not seeing it is no failure. Without
  // this wait, the check that the button is gone could pass before the scan has begun.
  constexpr DWORD kSeenScanningMs = 5000;
  (void)WaitUntil([&] { return GetElement(session.main, kCancelButton).exposed; }, kSeenScanningMs);
  EXPECT_TRUE(WaitUntil([&] { return !GetElement(session.main, kCancelButton).exposed; }));
  EXPECT_TRUE(WaitUntil([&] { return GetElement(session.main, kScanButton).exposed; }));
  ExpectRecord(session, storage, L"扫描", L"扫描结束");
  // A successful scan replaces the three entries with the one script outside the excepted folders.
  EXPECT_EQ(ReadLibrary(), storage == Storage::kWorks ? std::set<CString>{kPlantScript} : before);
}

// Records disappear silently when they cannot be written; the action goes on.
void PushRecord(Session& session, Storage storage) {
  const NewRecords since;
  // The failing run goes to mode 0 and a working run after it back to 1, so each click changes the
  // mode. The mode is stored in both cases, since only the log fails.
  ClickElement(session.main, storage == Storage::kWorks ? kOffSelector : kAlarmSelector);
  const wchar_t* mode = storage == Storage::kWorks ? L"work-mode\t1" : L"work-mode\t0";
  EXPECT_TRUE(WaitUntil([&] { return ServiceCtl(L"settings").Find(mode) >= 0; }));
  EXPECT_TRUE(Responds(session.main));
  if (storage == Storage::kWorks) {
    EXPECT_TRUE(since.WaitFor(L"设置", L"成功", L"设置防护模式：关闭"));
  } else {
    EXPECT_TRUE(since.List().empty());
  }
}

// The console says what failed, and fails.
void RunConsole(const CString& arguments, Storage storage) {
  ChildProcess console(Installed(L"servicectl.exe"), arguments);
  const bool works = storage == Storage::kWorks;
  // The output is read after the wait, when the console has finished writing it.
  EXPECT_EQ(console.Wait(), works ? 0 : 1) << arguments << "\n" << console.GetOutput();
  EXPECT_EQ(console.GetOutput().Find(L"servicectl: ") >= 0, !works) << console.GetOutput();
}

// The stored sign-in: a password that cannot be stored leaves the old one in force.
void SetPassword(Session&, Storage storage) {
  constexpr wchar_t kOther[] = L"另一个密码";
  // Asks the store directly, with the hexadecimal MD5 digest of the password in the thread's ANSI
  // code page, so no window takes part.
  const auto signsIn = [](const CString& password) {
    const std::string digest = ToHex(Md5(ToMultiByte(password.View(), CP_THREAD_ACP)));
    return SettingsStore().Authenticate(L"sysadmin", FromUtf8(digest)).has_value();
  };
  // Where it works, it stores the same password again.
  SetEnvironmentVariableW(L"MARVOLT_PASSWORD",
                          storage == Storage::kWorks ? GetAdminPassword().GetString() : kOther);
  RunConsole(L"user password sysadmin", storage);
  // The console inherits the variable, so it is set before the run and removed here, lest programs
  // started later inherit it too.
  SetEnvironmentVariableW(L"MARVOLT_PASSWORD", nullptr);
  // Both cases end alike: the administrator's password signs in and the other one doesn't.
  EXPECT_TRUE(signsIn(GetAdminPassword()));
  EXPECT_FALSE(signsIn(kOther));
}

// Export has no database and is left out of the locked journeys. Record is left out of the
// full-disk ones, because its click must still store a work mode. Each getter therefore returns
// eight of the nine.
const Write kWrites[] = {
    {"WorkMode", L"HostSetting.db", true, SetWorkMode},
    {"Apply", L"whitelist.db", true, Apply},
    {"Scan", L"whitelist.db", true, Scan},
    {"Export", nullptr, true, Export},
    {"Record", L"Logs.db", false, PushRecord},
    {"ConsoleSetting", L"HostSetting.db", true,
     [](Session&, Storage storage) { RunConsole(L"set idle-lock-minutes 7", storage); }},
    {"ConsolePassword", L"HostSetting.db", true, SetPassword},
    {"ConsoleWhiteList", L"whitelist.db", true,
     [](Session&, Storage storage) { RunConsole(L"whitelist except C:\\plant", storage); }},
    {"ConsoleRecord", L"Logs.db", true,
     [](Session&, Storage storage) { RunConsole(L"record add device-log", storage); }},
};

}  // namespace

Session::Session() {
  // A full-disk scan finds one script.
  localdata::Store store;
  // With these folders excepted, the script written below is all that a scan is expected to find.
  for (const wchar_t* folder :
       {L"C:\\windows", L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\work"}) {
    store.AddPath(localdata::PathList::ScanExceptions, folder, true);
  }
  WriteTestFile(kPlantScript, "start");
  FillLibrary(3);
  ServiceCtl(L"set work-mode 1");
  main = marvolt.SignIn();
}

Session::~Session() {
  EXPECT_EQ(marvolt.Exit(), 1);
}

// GoogleTest calls this to print a parameter, so failures show the name instead of raw bytes.
void PrintTo(const Write& write, std::ostream* out) {
  *out << write.name;
}

std::vector<Write> GetWritesOnLockedDatabases() {
  std::vector<Write> writes;
  // The member serves as the predicate: a null database counts as false.
  std::ranges::copy_if(kWrites, std::back_inserter(writes), &Write::database);
  return writes;
}

std::vector<Write> GetWritesOnAFullDisk() {
  std::vector<Write> writes;
  std::ranges::copy_if(kWrites, std::back_inserter(writes), &Write::onFullDisk);
  return writes;
}

bool Responds(HWND window) {
  constexpr DWORD kWriterWaitMs = 10000;
  // WM_NULL asks for nothing, so the result is nonzero once the window's thread takes messages.
  // The limit is 20 seconds, so a thread held up for the full 10 seconds of a writer's wait still
  // passes.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2 * kWriterWaitMs, nullptr);
}

void ExpectEveryDatabaseWhole() {
  WIN32_FIND_DATAW entry;
  const CString folder = Installed(L"ZizAvazoz\\data");
  const Unique<HANDLE, &FindClose> search(FindFirstFileW(CombinePath(folder, L"*.db"), &entry));
  ASSERT_NE(search.get(), INVALID_HANDLE_VALUE);
  bool checkedHostSettings = false;
  do {
    Database database(entry.cFileName, "");
    // SQLite answers with the single row "ok" for a sound database and with descriptions of the
    // problems otherwise, so the first row decides.
    Statement check = database.Query("PRAGMA integrity_check");
    EXPECT_TRUE(check.Step());
    EXPECT_EQ(check.GetText(0), L"ok") << entry.cFileName;
    checkedHostSettings |= CString(entry.cFileName) == L"HostSetting.db";
  } while (FindNextFileW(search.get(), &entry));
  // Guards against a pass over a folder that lacks the settings database.
  EXPECT_TRUE(checkedHostSettings);
}
