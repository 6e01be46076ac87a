// Another process holds a database of the installation locked, as a backup tool or a stuck
// service would. Each write to it fails, and says so, within the wait that a writer gives another;
// once the lock is gone the same write succeeds.
#include "standins/common/Database.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using enum CProgramWhiteListPage::ElementId;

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

// The program, signed in, with a white list of three and the protection off.
struct Session {
  Session() {
    FillLibrary(3);
    ServiceCtl(L"set work-mode 1");
    main = marvolt.SignIn();
  }
  ~Session() { EXPECT_EQ(marvolt.Exit(), 1); }

  NewRecords records;
  Marvolt marvolt;
  HWND main = nullptr;
};

// Whether the program answers within the wait that a writer gives another, and some.
bool Responds(HWND window) {
  constexpr DWORD kWriterWaitMs = 10000;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2 * kWriterWaitMs, nullptr);
}

// Each write is done twice: with its database locked, then free. `locked` says which time it is.
struct Write {
  const char* name;
  const wchar_t* database;
  void (*write)(Session& journey, bool locked);
};

void PrintTo(const Write& write, std::ostream* out) {
  *out << write.name;
}

// The console's commands that write, for each database.
void ConsoleWrites(const CString& arguments, bool locked) {
  ChildProcess console(Installed(L"servicectl.exe"), arguments);
  EXPECT_EQ(console.Wait(), locked ? 1 : 0) << arguments << "\n" << console.GetOutput();
  if (locked) {
    EXPECT_GE(console.GetOutput().Find(L"servicectl: "), 0);
  }
}

class LockedDatabase : public testing::TestWithParam<Write> {
 protected:
  Session session;
};

const Write kWrites[] = {
    {"WorkMode", L"HostSetting.db",
     [](Session& journey, bool locked) {
       ClickElement(journey.main, kProtectSelector);
       EXPECT_TRUE(
           journey.records.WaitFor(L"设置", locked ? L"失败" : L"成功", L"设置防护模式：防护"));
       EXPECT_GE(ServiceCtl(L"settings").Find(locked ? L"work-mode\t1" : L"work-mode\t2"), 0);
     }},
    {"Apply", L"whitelist.db",
     [](Session& journey, bool locked) {
       Forward(L"/OpenWhiteListManage");
       const ListDialog manager(journey.marvolt.WaitForWindow(L"白名单库管理"));
       manager.Click(kShowButton);
       ASSERT_TRUE(WaitUntil([&] { return manager.GetNumbers() == L"1-3"; }));
       const bool wasChecked = manager.GetRows().at(0).checked;
       manager.Click(kRowBox, 0);
       ASSERT_TRUE(WaitUntil([&] { return manager.GetRows().at(0).checked != wasChecked; }));
       std::set<CString> checked;
       for (const ShownRow& row : manager.GetRows()) {
         if (row.checked) checked.insert(row.GetPath());
       }
       const std::set<CString> before = ReadLibrary();
       manager.Click(kApplyButton);
       EXPECT_EQ(AnswerMessageBox(), L"您确定要将当前修改应用到系统白名单库中吗？");
       EXPECT_EQ(AnswerMessageBox(), locked ? L"应用失败！" : L"应用成功！");
       EXPECT_TRUE(
           journey.records.WaitFor(L"白名单", locked ? L"失败" : L"成功", L"白名单应用列表"));
       EXPECT_EQ(ReadLibrary(), locked ? before : checked);
       ClickElement(manager, SC_CLOSE);
       EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(journey.main); }));
     }},
    // Records disappear silently when they cannot be written; the action goes on.
    {"Record", L"Logs.db",
     [](Session& journey, bool locked) {
       const NewRecords since;
       ClickElement(journey.main, locked ? kAlarmSelector : kOffSelector);
       const wchar_t* mode = locked ? L"work-mode\t0" : L"work-mode\t1";
       EXPECT_TRUE(WaitUntil([&] { return ServiceCtl(L"settings").Find(mode) >= 0; }));
       EXPECT_TRUE(Responds(journey.main));
       if (locked) {
         EXPECT_TRUE(since.List().empty());
       } else {
         EXPECT_TRUE(since.WaitFor(L"设置", L"成功", L"设置防护模式：关闭"));
       }
     }},
    {"ConsoleSetting", L"HostSetting.db",
     [](Session&, bool locked) { ConsoleWrites(L"set idle-lock-minutes 7", locked); }},
    {"ConsoleWhiteList", L"whitelist.db",
     [](Session&, bool locked) { ConsoleWrites(L"whitelist except C:\\plant", locked); }},
    {"ConsoleRecord", L"Logs.db",
     [](Session&, bool locked) { ConsoleWrites(L"record add device-log", locked); }},
};

TEST_P(LockedDatabase, FailsEachWriteUntilTheLockIsGone) {
  const Write& write = GetParam();
  {
    const HeldLock lock(write.database);
    write.write(session, true);
    EXPECT_TRUE(Responds(session.main));
  }
  write.write(session, false);
}

INSTANTIATE_TEST_SUITE_P(Installation, LockedDatabase, testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
