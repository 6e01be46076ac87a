/*
 * Clicks through the alarm and log views and checks what their buttons and icons do: the questions
 * and messages shown, the operation records written, and the whitelist or device states stored.
 * ShowAlarms fills the store, opens the view and lends it a data manager; scripted message boxes
 * then answer in the user's place and can run a hook while they are open. Whitelist adds may
 * finish long after the click, so their tests wait for the outcome, while device changes are
 * checked right away.
 */
#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "logs/AlarmActions.h"
#include "platform/window/Module.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"
#include "tests/logs/ViewFixture.h"
#include "tests/support/ScopedImport.h"

namespace {

constexpr int kIdCheckBox = 30012;
constexpr int kIdCheckAll = 30014;
constexpr int kIdDetailsIcon = 30015;
constexpr int kIdAddIcon = 30017;
constexpr int kIdLink = 30028;
constexpr int kIdReadIcon = 30031;
constexpr int kIdReadWriteIcon = 30032;
constexpr int kIdUseIcon = 30033;

bool IsEnabled(IplexaElement* element) {
  // A failed GetStyle counts as disabled, so an expectation of an enabled element cannot pass by
  // accident.
  DWORD style = 0;
  return SUCCEEDED(element->GetStyle(&style)) && !(style & kStyleDisabled);
}

class Actions : public ViewFixture {
 protected:
  Actions() {
    LoadHostSetting(&HostSettingHolder::Instance());
    localdata::Store();
    // Starts with an empty whitelist, so that CountListed gives what the test itself has added.
    Database(L"whitelist.db", "DELETE FROM library");
  }

  // Row 0 is the first of them.
  void ShowAlarms(const char* kind, const char* key, const Texts& values) {
    const auto count = static_cast<int>(values.size());
    Add(kind, count, [&](int number) {
      // The record with the highest number is listed first, so the values are handed out
      // backwards: of four, number 4 gets values[0] and number 1 gets values[3].
      return TarnData::Values{{key, ToUtf8(values[count - number])}};
    });
    Open(LogViewKind::kAlarms);
    // The view gets a plain pointer; the fixture remains the owner.
    view->m_pLocalDataMgr = dataMgr.get();
    // The view opens on the whitelist alarms. Comparing through string_view compares the
    // characters and not the two addresses.
    if (kind == std::string_view("device-alarm")) Choose(L"外设管控报警");
    ASSERT_TRUE(WaitForRows(count));
  }

  static CString MakeFile(const wchar_t* name, std::string_view content) {
    WriteTestFile(WorkPath(name), content);
    return WorkPath(name);
  }

  // A negative result counts as no files.
  int CountListed() const { return std::max(dataMgr->QueryFileCount(nullptr), 0); }

  const localdata::UniqueDataMgr dataMgr{localdata::DataManager::Create()};
};

TEST_F(Actions, OneFileIsAddedAndRecordedByItsRealResult) {
  const Texts files = {MakeFile(L"good.bat", "echo"), WorkPath(L"missing.bat"),
                       MakeFile(L"empty.bat", ""), MakeFile(L"no-program.txt", "text")};
  ShowAlarms("program-alarm", "path", files);
  // Declining comes first: it must leave no record, or the comparison at the end would find one
  // too many.
  boxes->agree = false;
  Click(kIdAddIcon, 0);
  EXPECT_EQ(boxes->Take(), Texts{L"确认追加到白名单？"});

  boxes->agree = true;
  Texts records;
  for (int row = 0; row < std::ssize(files); ++row) {
    // A refusal is told before it is recorded.
    std::optional<size_t> recordsAtRefusal;
    // The first box is the question, and its hook installs a second hook for the box after it.
    // That one counts the records while the refusal is on screen. For the good file no second box
    // opens, so the value stays empty.
    boxes->whileOpen = [&] {
      boxes->whileOpen = [&] { recordsAtRefusal = GetRecords(L"白名单").size(); };
    };
    Click(kIdAddIcon, row);
    EXPECT_EQ(boxes->Take().back(),
              CString(row == 0 ? L"确认追加到白名单？" : L"无效文件，无法添加到白名单！"));
    // For a refused file the count equals the records of the rows before it, so its own record was
    // not yet written.
    EXPECT_EQ(recordsAtRefusal, row == 0 ? std::nullopt : std::optional(records.size()));
    // The hook refers to a variable of this round and must not outlive it.
    boxes->whileOpen = nullptr;
    records.push_back((row == 0 ? L"成功" : L"失败") +
                      (L" 实时报警一键追加白名单文件：" + files[row]));
  }
  EXPECT_EQ(GetRecords(L"白名单"), records);
  EXPECT_EQ(CountListed(), 1);
}

TEST_F(Actions, TheCheckedFilesAreAddedOnceAndRecordedByTheirRealResult) {
  ShowAlarms("program-alarm", "path",
             {WorkPath(L"missing.bat"), MakeFile(L"a.bat", "a"), MakeFile(L"b.bat", "b")});
  // The outcome may arrive after the click has returned. Take empties the boxes at each poll, so
  // what it yields is gathered in shown.
  const auto clickAndWaitForTheOutcome = [&] {
    Click(kIdAddCheckedButton);
    Texts shown;
    EXPECT_TRUE(WaitUntil([&] {
      std::ranges::move(boxes->Take(), std::back_inserter(shown));
      return !shown.empty();
    }));
    return shown;
  };
  EXPECT_EQ(clickAndWaitForTheOutcome(), Texts{L"请选择需要追加到白名单的日志！"});
  // Just the missing file is checked: the add runs, reaches 0 files and is recorded as a failure,
  // though its message keeps the information icon.
  Click(kIdCheckBox, 0);
  EXPECT_EQ(clickAndWaitForTheOutcome(), Texts{L"追加了 0 个文件到白名单."});
  EXPECT_EQ(boxes->lastFlags, UINT{MB_ICONINFORMATION});
  // Now all three are checked and the missing one is passed over, which leaves 2.
  Click(kIdCheckAll);
  EXPECT_EQ(clickAndWaitForTheOutcome(), Texts{L"追加了 2 个文件到白名单."});
  EXPECT_EQ(boxes->lastFlags, UINT{MB_ICONINFORMATION});
  EXPECT_EQ(GetRecords(L"白名单"),
            (Texts{L"失败 实时报警追加白名单0个文件", L"成功 实时报警追加白名单2个文件"}));
  EXPECT_EQ(CountListed(), 2);
}

// However long the data manager takes, the page stays usable, and the add has one outcome.
TEST_F(Actions, ASlowAddIsOneActionWithOneOutcome) {
  ShowAlarms("program-alarm", "path", {MakeFile(L"slow.bat", "slow"), MakeFile(L"b.bat", "b")});
  {
    Database store(L"whitelist.db", "");
    // The open transaction keeps the data manager from finishing its write, so the first add is
    // still under way during the clicks below. They can return at all because the add does not
    // hold up the page.
    const Transaction blocking(store);
    Click(kIdCheckBox, 0);
    Click(kIdAddCheckedButton);
    Click(kIdAddCheckedButton);
    // The icon asks its question before it finds the add in progress; the button is refused at
    // once. That makes three boxes for two refused clicks.
    Click(kIdAddIcon, 1);
    EXPECT_EQ(boxes->Take(),
              (Texts{L"磁盘扫描过程中不能操作白名单，请等待！", L"确认追加到白名单？",
                     L"磁盘扫描过程中不能操作白名单，请等待！"}));
    EXPECT_EQ(GetRecords(L"白名单"), Texts());
  }
  // The block has ended the transaction, so the add can finish. The message may come later than
  // the record and gets a wait of its own.
  ASSERT_TRUE(WaitUntil([&] { return !GetRecords(L"白名单").empty(); }));
  Texts shown;
  ASSERT_TRUE(WaitUntil([&] {
    std::ranges::move(boxes->Take(), std::back_inserter(shown));
    return !shown.empty();
  }));
  EXPECT_EQ(shown, Texts{L"追加了 1 个文件到白名单."});
  EXPECT_EQ(GetRecords(L"白名单"), Texts{L"成功 实时报警追加白名单1个文件"});
  // The file b.bat, whose icon was clicked during the add, must not have slipped in.
  EXPECT_EQ(CountListed(), 1);
}

TEST_F(Actions, AnAddThatEndsOverTheLockIsRecordedButNotShown) {
  ShowAlarms("program-alarm", "path", {MakeFile(L"late.bat", "late")});
  {
    Database store(L"whitelist.db", "");
    const Transaction blocking(store);
    Click(kIdCheckBox, 0);
    Click(kIdAddCheckedButton);
    // Set while the transaction still blocks the add, so that the add cannot end before the lock.
    locked = true;
  }
  ASSERT_TRUE(WaitUntil([&] { return !GetRecords(L"白名单").empty(); }));
  // Expects the wait to run out: for 500 milliseconds no box may appear.
  EXPECT_FALSE(WaitUntil([&] { return !boxes->Take().empty(); }, 500));
  EXPECT_EQ(GetRecords(L"白名单"), Texts{L"成功 实时报警追加白名单1个文件"});
}

TEST_F(Actions, EachKindOfDeviceIsAllowedInItsOwnWay) {
  // The first value is a device's own ID; the other two name a kind of device. The small "u" in
  // the second must be accepted too.
  ShowAlarms("device-alarm", "InstanceId", {L"USB\\1", L"安全u盘", L"蓝牙"});
  Click(kIdReadIcon, 0);
  Click(kIdReadWriteIcon, 1);
  Click(kIdUseIcon, 2);
  EXPECT_EQ(boxes->Take(), (Texts{L"确认允许外设只读操作？", L"确认允许外设读写操作？",
                                  L"确认允许外设使用操作？"}));
  EXPECT_EQ(GetRecords(L"外设管控"),
            (Texts{L"成功 设置外设状态[允许只读]，设备/USB移动存储ID：USB\\1",
                   L"成功 设置外设状态[允许读写]，设备/USB移动存储ID：安全u盘",
                   L"成功 设置外设状态[外设使用]，设备/USB移动存储ID：蓝牙"}));
  auto states = SettingsStore().GetDeviceStates();
  // A plain ID is its own key in the settings, while the secure drive and Bluetooth are stored
  // under keys for their kind.
  EXPECT_EQ(states[L"USB\\1"], kDeviceReadOnly);
  EXPECT_EQ(states[kSecureDriveKey], kDeviceReadWrite);
  EXPECT_EQ(states[DeviceTypeKey(8)], kDeviceInUse);
}

TEST_F(Actions, ABatchOfDevicesTakesNoClassAndCountsItsFailures) {
  ShowAlarms("device-alarm", "InstanceId", {L"USB\\2", L"安全U盘", L"", L"串口"});
  Click(kIdAllowReadButton);
  Click(kIdCheckAll);
  // The serial port in row 3 stands for a class of devices, which a batch does not take, so
  // checking it along with the rest disables both buttons.
  EXPECT_FALSE(IsEnabled(Find(kIdAllowReadButton)) || IsEnabled(Find(kIdAllowReadWriteButton)));
  view->ApplyUserRights();  // As a change of the accounts does, with the class still checked.
  EXPECT_FALSE(IsEnabled(Find(kIdAllowReadButton)) || IsEnabled(Find(kIdAllowReadWriteButton)));
  // Clears the class again. Of the three rows left, the ID and the secure drive succeed and the
  // empty ID fails, hence 2 and 1 below.
  Click(kIdCheckBox, 3);
  Click(kIdAllowReadButton);
  EXPECT_EQ(boxes->Take(), (Texts{L"请选择需要操作的外设！", L"成功设置外设状态[允许只读]2个",
                                  L"设置外设状态[允许只读]失败：1个"}));
  EXPECT_EQ(GetRecords(L"外设管控"), (Texts{L"成功 成功设置外设状态[允许只读]2个",
                                            L"失败 设置外设状态[允许只读]失败：1个"}));
  EXPECT_EQ(SettingsStore().GetDeviceStates()[L"USB\\2"], kDeviceReadOnly);
}

TEST_F(Actions, ButtonsAndIconsFollowTheRightsAlsoWithoutAnAccount) {
  Add("device-alarm", 1, [](int) { return TarnData::Values{{"InstanceId", "USB"}}; });
  ShowAlarms("program-alarm", "path", {L"a.exe"});
  const struct {
    std::function<void()> signIn;
    bool mayAdd;
    bool mayAllow;
  } users[] = {{[&] { SignIn(kRoleDevices); }, false, true},
               {[&] { SignIn(kRoleAlarms); }, true, false},
               {[&] { SignIn(kEveryRole); }, true, true},
               {[&] { SetLogonUser(nullptr); }, false, false},
               {[&] { SetOtpUser(L"guest"); }, true, false}};
  for (const auto& user : users) {
    SCOPED_TRACE(&user - users);
    user.signIn();
    // Showing the view again makes it apply the rights of the user who has just signed in.
    view->Show(TRUE);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(IsEnabled(Find(kIdAddCheckedButton)), user.mayAdd);
    EXPECT_EQ(IsEnabled(Find(kIdAddIcon, 0)), user.mayAdd);
    // Looking at the details takes no right, so this holds even without an account.
    EXPECT_TRUE(IsEnabled(Find(kIdDetailsIcon, 0)));

    Choose(L"外设管控报警");
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(IsEnabled(Find(kIdAllowReadWriteButton)), user.mayAllow);
    EXPECT_EQ(IsEnabled(Find(kIdReadIcon, 0)), user.mayAllow);
    // Back to the first tab, where the next round expects to begin.
    Choose(L"白名单报警");
  }
}

TEST_F(Actions, AQuestionAnsweredAfterTheUserOrTheViewHasGoneDoesNothing) {
  Add("device-alarm", 1, [](int) { return TarnData::Values{{"InstanceId", "USB"}}; });
  ShowAlarms("program-alarm", "path", {MakeFile(L"late.bat", "late")});
  // Each of these runs while the question is open: the lock, a sign-in with other rights, and the
  // end of the view itself. In the last case the code after the box must not touch the view any
  // more.
  const std::function<void()> interruptions[] = {[&] { locked = true; }, [&] { SignIn(1); },
                                                 [&] { view.reset(); }};
  for (const auto& interrupt : interruptions) {
    for (const auto& [tab, icon] :
         {std::pair(L"白名单报警", kIdAddIcon), {L"外设管控报警", kIdReadIcon}}) {
      // Undoes the interruption of the round before, which may have left the lock on, another user
      // signed in or no view.
      locked = false;
      SignIn(kEveryRole);
      Open(LogViewKind::kAlarms);
      view->m_pLocalDataMgr = dataMgr.get();
      Choose(tab);
      ASSERT_TRUE(WaitForRows(1));
      boxes->whileOpen = interrupt;
      Click(icon, 0);
      // The question is the one box: neither an outcome nor a refusal may follow it.
      EXPECT_EQ(boxes->Take().size(), 1u);
    }
  }
  EXPECT_EQ(GetRecords(L"白名单"), Texts());
  EXPECT_EQ(GetRecords(L"外设管控"), Texts());
}

TEST_F(Actions, TheMainWindowIsDisabledForJustAsLongAsTheDetailsExist) {
  ShowAlarms("program-alarm", "path", {L"a.exe"});
  // The details can end by either message, and both ways have to enable the main window again.
  for (const UINT close : {UINT{WM_CLOSE}, UM_CLOSE_CHILD}) {
    Click(kIdDetailsIcon, 0);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_FALSE(IsWindowEnabled(GetHwnd()));
    SendMessageW(*children.begin(), close, 0, 0);
    EXPECT_TRUE(children.empty() && IsWindowEnabled(GetHwnd()));
  }

  // Without its template the dialog cannot be created.
  _Module.SetResourceInstance(GetModuleHandleW(L"ntdll.dll"));
  // The resources now come from ntdll.dll, which lacks the template. A main window disabled before
  // the failed creation would stay unusable if nothing enabled it again.
  Click(kIdDetailsIcon, 0);
  // Restored before the checks, so that later dialogs find their templates again.
  _Module.SetResourceInstance(GetModuleHandleW(nullptr));
  EXPECT_TRUE(children.empty() && IsWindowEnabled(GetHwnd()));
}

Texts g_opened;

// Notes the target instead of opening it. A null result means failure to callers of ShellExecuteW,
// and the test expects no box for that.
HINSTANCE WINAPI NoteOpened(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  g_opened.emplace_back(file);
  return nullptr;
}

TEST_F(Actions, ALinkOpensAWebAddressAndNothingElse) {
  const ScopedImport shell(&ShellExecuteW, &NoteOpened);
  Add("copy-log", 2, [](int number) {
    return TarnData::Values{{"detail", "a copy"},
                            {"url", number == 1 ? "C:\\evil.exe" : "https://example.com/1"}};
  });
  Open(LogViewKind::kLogs);
  Choose(L"文件审计日志");
  ASSERT_TRUE(WaitForRows(2));
  // Row 0 is record 2 with the web address, as the newest comes first. Row 1 holds the local path,
  // which must bring the message and not reach the shell.
  Click(kIdLink, 0);
  Click(kIdLink, 1);
  EXPECT_EQ(g_opened, Texts{L"https://example.com/1"});
  EXPECT_EQ(boxes->Take(), Texts{L"无效的URL！"});
}

}  // namespace
