#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "platform/window/Thread.h"
#include "standins/common/Database.h"
#include "tests/whitelist/PageFixture.h"
#include "ui/engine/UiThread.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using enum CProgramWhiteListPage::ElementId;

constexpr DWORD kRunning = ScanningTaskShare::kRunning;

class WhiteListPage : public PageFixture<CProgramWhiteListPage> {
 protected:
  void OpenWithWhiteList(const wchar_t* account = L"sysadmin") {
    dataMgr->files = 12;
    dataMgr->started = 100;
    dataMgr->ended = 165;
    GetHostSetting()->SetWorkMode(kWorkModeOff);
    OpenPage(dataMgr.get(), account);
  }

  // As from the data manager's thread: what they do is still queued when they return.
  void Progress(int count, int percent) {
    Elsewhere([&] { dataMgr->handler->OnScanProgress(0, count, percent); });
  }
  void End(int error) {
    dataMgr->state = kTaskIdle;
    Elsewhere([&] { dataMgr->handler->OnScanEnd(error, error ? -1 : dataMgr->files); });
  }

  void StartTask(int id) {
    Share() = {static_cast<DWORD>(id), kRunning};
    page->StartFullScan(id, false);
  }
  std::pair<DWORD, DWORD> Task() const { return {Share().taskId, Share().status}; }

  // The texts of those that can be seen, once all that is queued has run.
  Texts Shown(std::initializer_list<int> ids) {
    bool drained = false;
    const Lifetime lifetime;
    QueueToUiThread(lifetime.GetToken(), [&] { drained = true; });
    EXPECT_TRUE(WaitUntil([&] { return drained; }));

    Texts texts;
    for (const int id : ids) {
      if (Element(id).exposed) texts.push_back(Element(id).text);
    }
    return texts;
  }
  Texts Figures() {
    return Shown({kScanButton, kCancelButton, kPercent, kCount, kLastScan, kOffSelector});
  }

  // The mode whose description is on show, or -1.
  int ShownMode() {
    for (const int id : {kAlarmDescription, kOffDescription, kProtectDescription}) {
      if (Element(id).exposed) return id - kAlarmDescription;
    }
    return -1;
  }

  const Texts kIdle = {L"全盘扫描", L"12", L"昨天", L"关闭"};

 private:
  static void Elsewhere(std::function<void()> call) {
    WaitForSingleObject(StartThread(std::move(call)).get(), INFINITE);
  }
};

TEST_F(WhiteListPage, AFirstScanShowsItsProgressAndThenTheListAndTheModes) {
  OpenPage(dataMgr.get());
  EXPECT_EQ(Figures(), Texts{L"全盘扫描"});
  page->OnConfigChanged();
  EXPECT_EQ(ShownMode(), -1);
  TakeRecords();

  Click(kScanButton);
  Progress(7, 5);
  EXPECT_EQ(Figures(), (Texts{L"取消扫描", L"  5%", L"7", L""}));
  EXPECT_EQ(Shown({kDurationLabel}), Texts{L"本次扫描已用时"});

  // Neither a notice nor a showing may put the old figures back.
  dataMgr->files = 12;
  Progress(9, 100);
  dataMgr->started = 100;
  dataMgr->ended = 165;
  Figures();
  End(0);
  page->RefreshScanInfo();
  page->Show(TRUE);
  EXPECT_EQ(Element(kCount).text, L"9");

  EXPECT_EQ(Figures(), (Texts{L"全盘扫描", L"100%", L"12", L"昨天", L"关闭"}));
  EXPECT_EQ(Shown({kDurationLabel, kDuration}), (Texts{L"上次扫描用时", L"00:01:05"}));
  EXPECT_EQ(TakeRecords(), (Texts{L"扫描 成功 全盘扫描", L"扫描 成功 扫描结束"}));
  EXPECT_FALSE(m_main->IsScanning());
}

TEST_F(WhiteListPage, ARefusedOrFailedScanIsRecordedAsSuchAndLeavesThePageIdle) {
  OpenWithWhiteList();
  dataMgr->refuses = true;
  StartTask(7);
  EXPECT_EQ(Figures(), kIdle);
  EXPECT_EQ(TakeRecords(), Texts{L"扫描 失败 重新扫描"});
  EXPECT_FALSE(m_main->IsScanning());
  EXPECT_EQ(Task(), std::pair(0ul, 0ul));

  dataMgr->refuses = false;
  StartTask(8);
  Progress(3, 50);
  End(kTaskErrorIo);
  EXPECT_EQ(Figures(), kIdle);
  EXPECT_EQ(TakeRecords(), (Texts{L"扫描 成功 重新扫描", L"扫描 失败 扫描结束"}));
  EXPECT_FALSE(m_main->IsScanning());
  EXPECT_EQ(Task(), std::pair(0ul, 0ul));
}

TEST_F(WhiteListPage, ATaskWithNobodySignedInEndsTheProcessHoweverItEnds) {
  const std::function<void()> endings[] = {
      [&] { StartTask(7), End(kTaskErrorIo); }, [&] { StartTask(7), page->CancelScanTask(7); },
      [&] { dataMgr->refuses = true, StartTask(7); },
      nullptr,  // Without a data manager.
  };
  for (const auto& ending : endings) {
    OpenPage(ending ? dataMgr.get() : nullptr, nullptr);
    // A process that was started for a task has no such dialog.
    DestroyWindow(FindLoginDialog());
    ending ? ending() : StartTask(7);
    EXPECT_TRUE(WaitUntil([&] { return !m_main->IsWindow(); }, 10000)) << &ending - endings;
    EXPECT_EQ(Share().status, 0u);
    TearDown();
  }
}

TEST_F(WhiteListPage, OnlyACancelThatSucceededClearsTheTask) {
  OpenWithWhiteList();
  StartTask(7);
  TakeRecords();
  for (const int id : {0, -7, 8})
    page->CancelScanTask(id);
  dataMgr->refuses = true;
  page->CancelScanTask(7);
  EXPECT_EQ(Task(), std::pair(7ul, kRunning));
  Click(kCancelButton);
  EXPECT_EQ(Task(), std::pair(7ul, kRunning));
  EXPECT_TRUE(m_main->IsScanning());
  EXPECT_EQ(TakeRecords(), Texts{});

  dataMgr->refuses = false;
  Progress(3, 50);  // Still queued when the cancel is done.
  page->CancelScanTask(7);
  EXPECT_EQ(Figures(), kIdle);
  EXPECT_EQ(Task(), std::pair(7ul, 0ul));
  EXPECT_EQ(TakeRecords(), Texts{L"扫描 成功 取消扫描"});

  StartTask(9);
  Click(kCancelButton);
  EXPECT_EQ(Task(), std::pair(0ul, 0ul));
}

TEST_F(WhiteListPage, WhileTheDataManagerIsBusyTheButtonSaysWhyAndATaskIsDropped) {
  OpenWithWhiteList();
  dataMgr->state = kTaskVirusScan | kTaskWhiteListScan;
  Click(kScanButton);
  EXPECT_EQ(boxes->Take(), Texts{L"病毒扫描中，请稍后。"});
  dataMgr->state = kTaskExport;
  Click(kScanButton);
  EXPECT_EQ(boxes->Take(), Texts{GetResourceString(L"IDS_SERVER_SCANNING_TIP")});

  StartTask(7);
  EXPECT_EQ(boxes->Take(), Texts{});
  EXPECT_EQ(Figures(), kIdle);
  dataMgr->refuses = true;
  page->CancelScanTask(7);
  EXPECT_EQ(Share().status, 0u);
  EXPECT_EQ(TakeRecords(), Texts{});
}

TEST_F(WhiteListPage, ClosingClearsTheTaskAndALateEndChangesNothing) {
  OpenWithWhiteList();
  StartTask(7);
  TakeRecords();
  page->OnExit(FALSE);
  EXPECT_EQ(Task(), std::pair(0ul, 0ul));
  Progress(3, 50);
  End(0);
  EXPECT_EQ(Figures(), (Texts{L"取消扫描", L"  0%", L"0", L"昨天"}));
  EXPECT_EQ(TakeRecords(), Texts{});
}

TEST_F(WhiteListPage, TheModeChangesOnlyWhenTheHostAcceptsIt) {
  OpenWithWhiteList();
  Click(kProtectSelector);
  EXPECT_EQ(ShownMode(), kWorkModeProtect);
  const RECT hidden = Element(kAlarmDescription).rect;
  ClickAt(*m_main, {hidden.left + 1, hidden.top + 1});
  EXPECT_EQ(ShownMode(), kWorkModeAlarm);
  ClickAt(*m_main, {hidden.left + 1, hidden.bottom + 4});
  EXPECT_EQ(TakeRecords(),
            (Texts{L"设置 成功 设置防护模式：防护", L"设置 成功 设置防护模式：告警"}));

  Share() = {7, kRunning};
  Click(kOffSelector);
  EXPECT_EQ(boxes->Take().size(), 1u);
  Share() = {};

  Database settings(
      L"HostSetting.db",
      "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(IGNORE); END");
  Click(kOffSelector);
  settings.ExecuteScript("DROP TRIGGER refuse");
  EXPECT_EQ(ShownMode(), kWorkModeAlarm);
  EXPECT_EQ(TakeRecords(), Texts{L"设置 失败 设置防护模式：关闭"});
}

TEST_F(WhiteListPage, AModeChangedDuringAScanShowsAfterItWithoutARecord) {
  OpenWithWhiteList();
  Click(kScanButton);
  TakeRecords();
  GetHostSetting()->SetWorkMode(kWorkModeProtect);
  page->OnConfigChanged();
  EXPECT_EQ(ShownMode(), -1);
  Click(kCancelButton);
  EXPECT_EQ(ShownMode(), kWorkModeProtect);
  EXPECT_EQ(TakeRecords(), Texts{L"扫描 成功 取消扫描"});
}

// The controls are enabled when the page is shown; each click asks again whether whoever is signed
// in by then may scan or set the mode.
TEST_F(WhiteListPage, AClickDoesNothingForAUserWhoHasLostTheRightSinceTheShowing) {
  AddAccount(L"审计员", 0x1F & ~kRoleProtection);
  ILogonUser* demoted = nullptr;
  ASSERT_TRUE(GetHostSetting()->GetUserByName(L"审计员", &demoted));
  OpenWithWhiteList();
  ILogonUser* const admin = g_pLogonUsr;
  const std::pair<const char*, std::function<void()>> users[] = {
      {"a role without it", [&] { SetLogonUser(demoted); }},
      {"a one-time password",
       [] {
         SetLogonUser(nullptr);
         SetOtpUser(L"访客");
       }},
      {"nobody", [] { SetLogonUser(nullptr); }},
  };
  const RECT alarm = Element(kAlarmDescription).rect;

  for (const auto& [who, signIn] : users) {
    SCOPED_TRACE(who);
    signIn();
    ASSERT_TRUE(Element(kScanButton).enabled);
    for (const int id : {kScanButton, kProtectSelector}) {
      Click(id);
    }
    ClickAt(*m_main, {alarm.left + 1, alarm.top + 1});
    EXPECT_EQ(dataMgr->handler, nullptr);
    EXPECT_EQ(ShownMode(), kWorkModeOff);
    SetLogonUser(admin);
    ClearOtpUser();
  }

  // Nor may the scan of somebody else be cancelled.
  Click(kScanButton);
  ASSERT_NE(dataMgr->handler, nullptr);
  SetLogonUser(demoted);
  Click(kCancelButton);
  EXPECT_EQ(dataMgr->state, kTaskWhiteListScan);
  SetLogonUser(admin);
  Click(kCancelButton);
  EXPECT_EQ(TakeRecords(), (Texts{L"扫描 成功 重新扫描", L"扫描 成功 取消扫描"}));
  EXPECT_EQ(boxes->Take(), Texts{});
}

}  // namespace
