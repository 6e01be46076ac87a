/*
 * Runs the real view against queries that are slow, refused or overtaken, and checks that its
 * rows, requests and operation records match what was last asked. The test thread changes the
 * view, while rows are read on another thread and a watcher reports raised events. Gate and the
 * hooks of TestDatabase stop a fetch at a known row, so that a change can be made in the middle of
 * it. What follows from another thread's work is awaited with WaitUntil, which dispatches messages
 * meanwhile.
 */
#include <random>

#include "logs/sources/Sources.h"
#include "platform/window/Thread.h"
#include "sdk/TarnEvents.h"
#include "standins/common/Standin.h"
#include "tests/logs/ViewFixture.h"
#include "tests/support/Input.h"

namespace {

constexpr int kIdSearchEdit = 10023;

// Holds up the threads that come to it until it is opened.
class Gate {
 public:
  // Called on the querying thread. The wait is bounded, so a gate that is never opened fails the
  // query instead of hanging the run.
  bool Pass() {
    m_bReached = true;
    return WaitForSingleObject(m_hOpen.get(), kPatienceMs) == WAIT_OBJECT_0;
  }
  [[nodiscard]] bool WaitUntilReached() {
    return WaitUntil([this] { return m_bReached.load(); });
  }
  void Open() { SetEvent(m_hOpen.get()); }

 private:
  std::atomic<bool> m_bReached = false;
  // Manual reset keeps the gate open once opened, for whoever comes later.
  const UniqueHandle m_hOpen = CreateManualResetEvent();
};

class View : public ViewFixture {
 protected:
  // Their fourth cells are "program 1", "device 1", "network 1" and so on.
  static void AddAlarms(const std::string& subject, const char* key, int count) {
    Add((subject + "-alarm").c_str(), count, [&](int number) {
      return TarnData::Values{{key, subject + ' ' + std::to_string(number)}};
    });
  }

  // The next fetch stops after a few rows.
  std::shared_ptr<Gate> HoldNextFetch() {
    const auto gate = std::make_shared<Gate>();
    // Only the fifth row waits, and the count runs on through later fetches, so one fetch is held
    // and the next passes freely. It takes at least five records to get there. The hook shares the
    // gate, which may therefore outlive the test's own pointer.
    db->beforeRow = [gate, rows = 0]() mutable { return ++rows != 5 || gate->Pass(); };
    return gate;
  }

  static bool WaitForQueryRecords(const Texts& expected) {
    return WaitUntil([&] { return GetRecords(L"查询") == expected; });
  }
};

TEST_F(View, TheSampleFillsEveryTabAndFilter) {
  ServiceCtl(L"sample");
  // The order matters: a filter can be chosen only while its tab is on show, so each tab comes
  // before its filters.
  const std::pair<LogViewKind, Texts> walks[] = {
      {LogViewKind::kAlarms, {L"白名单报警", L"外设管控报警", L"网络防护报警", L"主机加固报警"}},
      {LogViewKind::kLogs,
       {L"白名单日志",   L"告警模式，允许运行", L"防护模式，禁止运行", L"用户操作日志",
        L"系统管理员",   L"账号管理员",         L"审计管理员",         L"文件审计日志",
        L"文件拷入",     L"文件拷出",           L"外设报警日志",       L"U盘插入",
        L"U盘拔出",      L"禁止读取",           L"禁止写入",           L"网络防护日志",
        L"主机加固日志", L"文件保护",           L"注册表保护",         L"病毒扫描日志",
        L"病毒发现"}}};
  for (const auto& [kind, items] : walks) {
    Open(kind);
    for (const CString& item : items) {
      SCOPED_TRACE(item);
      Choose(item);
      ASSERT_TRUE(WaitUntil([&] { return GetList().CountRows(FALSE) > 0; }));
      // A key that the source and the database spell differently would leave its cell empty.
      EXPECT_EQ(std::ranges::count(GetList().m_rowStore.front(), CString()), 0);
      // And an alarm raised more than once shows when it began and when it was last raised.
      if (kind == LogViewKind::kAlarms) {
        EXPECT_TRUE(std::ranges::any_of(
            GetList().m_rowStore, [](const ListRow& row) { return row[1].Find(L" - ") > 0; }));
      }
    }
  }
  // The walk ends on the filter 病毒发现, which must have brought its own columns.
  EXPECT_EQ(GetList().GetColumnTitle(2), L"病毒名称");
}

TEST_F(View, EachChoiceAsksItsQuestionOnce) {
  db->beforeQuery = [](const std::string&) { return false; };  // So that only counts are asked.
  // Copies the item, since the step runs after this call has returned.
  const auto choose = [&](const wchar_t* item) { return [=, this] { Choose(item); }; };
  const auto search = [&](const wchar_t* text) { return [=, this] { Search(text); }; };
  const auto showAgain = [&] {
    view->Show(FALSE);
    view->Show(TRUE);
  };
  // Each step builds on the state that the one before it left. Search text loses its outer blanks
  // but keeps the inner one, and choosing what is already chosen asks nothing. A new time span
  // drops the search text, while showing the view again repeats the question with it. 86400
  // seconds are one day and 2592000 are thirty; 所有 sends no limit.
  const std::pair<std::function<void()>, Texts> steps[] = {
      {[&] { Open(LogViewKind::kLogs); }, {L"QueryAppCtrlLogCount type=0 time_limit=86400"}},
      {search(L" \t"), {L"QueryAppCtrlLogCount type=0 time_limit=86400"}},
      {choose(L"防护模式，禁止运行"), {L"QueryAppCtrlLogCount type=2 time_limit=86400"}},
      {search(L" a b "), {L"QueryAppCtrlLogCount type=2 time_limit=86400 search_text=a b"}},
      {choose(L"白名单日志"), {}},
      {choose(L"防护模式，禁止运行"), {}},
      {choose(L"一天"), {}},
      {showAgain, {L"QueryAppCtrlLogCount type=2 time_limit=86400 search_text=a b"}},
      {choose(L"一个月"), {L"QueryAppCtrlLogCount type=2 time_limit=2592000"}},
      {search(L"a"), {L"QueryAppCtrlLogCount type=2 time_limit=2592000 search_text=a"}},
      {choose(L"用户操作日志"), {L"QueryActionLogCount type=-1 time_limit=2592000"}},
      {choose(L"所有"), {L"QueryActionLogCount type=-1"}},
      {choose(L"系统管理员"), {L"QueryActionLogCount type=15"}},
      {choose(L"白名单日志"), {L"QueryAppCtrlLogCount type=0"}},
      {choose(L"病毒扫描日志"), {L"QueryVirusLogCount catalog=0"}},
      {choose(L"病毒发现"), {L"QueryVirusLogCount catalog=1"}},
      {[&] { Open(LogViewKind::kAlarms); }, {L"QueryAppCtrlAlmCount"}},
  };
  for (const auto& step : steps) {
    step.first();
    // Read without waiting, so the count must have been asked by the time the step returns.
    EXPECT_EQ(db->TakeRequests(), step.second) << "step " << &step - steps;
  }
}

TEST_F(View, OnlyTheTabsOfPresentModulesAreOffered) {
  // One module is switched on, and it brings the network tab. The other three tabs expected below
  // depend on no module listed here.
  const ScopedFile modules(Installed(L"ZizAvazoz\\Modularize\\module_config.ini"),
                           "[module_state]\nnetwork_audit=1\n");
  CRealLogCtrl logs(LogViewKind::kLogs, nullptr);
  Texts titles;
  for (const auto& source : CreateSources(logs, LogViewKind::kLogs))
    titles.push_back(source->GetTitle());
  EXPECT_EQ(titles, (Texts{L"白名单日志", L"用户操作日志", L"网络防护日志", L"病毒扫描日志"}));
}

TEST_F(View, RowsAreNumberedThroughThePagesAndARefusedRecordKeepsItsNumber) {
  // 1 + 1 + 201 makes 203 records, numbered from the newest. The one without a count is second
  // oldest, so it is number 202.
  AddAlarms("program", "path", 1);
  LogStore().Add(GetRecordKind("program-alarm"),
                 {TarnData(TarnData::Values{{"path", "without a count"}})});
  AddAlarms("program", "path", 201);
  Open(LogViewKind::kAlarms);
  ASSERT_TRUE(WaitForRows(100));
  EXPECT_EQ(GetList().GetFooter()->m_nTotal, 203);

  // Pages count from 0, so this is the third, with numbers 201 to 203. Two rows arrive, as 202 is
  // refused but not given to its neighbour.
  view->OnPageUpdate(2);
  ASSERT_TRUE(WaitForRows(2));
  EXPECT_EQ(GetColumn(0), (Texts{L"201", L"203"}));
}

TEST_F(View, TheFooterComesWithTheSecondPage) {
  // Looks for the page number "1" at the bottom of the window, which is 620 high.
  const auto showsFooter = [&] {
    return std::ranges::any_of(GetElements(GetHwnd()), [](const ElementInfo& element) {
      return element.exposed && element.rect.top >= 560 && element.text == L"1";
    });
  };
  // Exactly one full page, so the next record is the first to need a second.
  AddAlarms("program", "path", 100);
  Open(LogViewKind::kAlarms);
  ASSERT_TRUE(WaitForRows(100));
  EXPECT_FALSE(showsFooter());
  AddAlarms("program", "path", 1);
  EXPECT_TRUE(WaitUntil(showsFooter));
}

TEST_F(View, AQueryIsRecordedByItsRealResult) {
  Open(LogViewKind::kAlarms);
  // The count query is accepted but no count comes back, which has to be recorded as a failure.
  db->answersCounts = false;
  Search(L"");
  db->answersCounts = true;
  // Hidden first, so that neither the new alarm nor the change of hook meets a running refresh.
  view->Show(FALSE);
  AddAlarms("program", "path", 1);
  // Here the count succeeds and the fetch of the rows is refused, and that too must be recorded as
  // a failure.
  db->beforeQuery = [](const std::string& function) { return function.ends_with("Count"); };
  view->Show(TRUE);
  EXPECT_TRUE(
      WaitForQueryRecords({L"成功 白名单报警查询", L"失败 白名单报警查询", L"失败 白名单报警查询"}))
      << testing::PrintToString(GetRecords(L"查询"));
}

TEST_F(View, OnlyTheTabOnShowRefreshesItself) {
  Open(LogViewKind::kAlarms);
  // The watcher has dealt with an event once it has taken the next.
  const auto raiseUnseen = [](const wchar_t* name) {
    const UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, name));
    for (int taken = 0; taken < 2;) {
      SignalEvent(name);
      Sleep(20);
      // A wait that succeeds means the test took the signal back itself, so it is raised again. A
      // timeout shows that the watcher got it.
      if (WaitForSingleObject(event.get(), 0) == WAIT_TIMEOUT) ++taken;
    }
    // Handles the watcher's reports now, so that a refresh they wrongly caused would be among the
    // requests checked below.
    PumpPendingMessages();
  };
  raiseUnseen(TARN::kDeviceAlarmEvent);
  view->Show(FALSE);
  raiseUnseen(TARN::kWhiteListAlarmEvent);
  view->Show(TRUE);
  // One from Open and one from Show(TRUE): neither the event of another tab nor the one raised
  // while hidden adds a third.
  EXPECT_EQ(db->TakeRequests(), (Texts{L"QueryAppCtrlAlmCount", L"QueryAppCtrlAlmCount"}));

  // A refresh is recorded when it finds nothing, and only then.
  SignalEvent(TARN::kWhiteListAlarmEvent);
  // The third record is that of the refresh which found nothing. The one that brings two rows
  // leaves the count at three.
  ASSERT_TRUE(WaitForQueryRecords(Texts(3, L"成功 白名单报警查询")));
  AddAlarms("program", "path", 2);
  ASSERT_TRUE(WaitForRows(2));
  EXPECT_EQ(GetRecords(L"查询").size(), 3u);
}

TEST_F(View, AnAlarmRaisedDuringAFetchFollowsIt) {
  AddAlarms("program", "path", 10);
  const auto gate = HoldNextFetch();
  Open(LogViewKind::kAlarms);
  ASSERT_TRUE(gate->WaitUntilReached());
  AddAlarms("program", "path", 1);
  (void)WaitUntil([] { return false; }, 200);
  gate->Open();
  EXPECT_TRUE(WaitForRows(11));
}

TEST_F(View, TheRowsOfAnAbandonedFetchAreDropped) {
  AddAlarms("program", "path", 150);
  AddAlarms("network", "remoteaddr", 3);
  // The second page of 150 starts at "program 50". The search matches 14 and 140 to 149, so 11
  // rows with 149 first. The other tab has its three records.
  const std::tuple<std::function<void()>, int, const wchar_t*> changes[] = {
      {[&] { view->OnPageUpdate(1); }, 50, L"program 50"},
      {[&] { Search(L"program 14"); }, 11, L"program 149"},
      {[&] { Choose(L"网络防护报警"); }, 3, L"network 3"}};
  for (const auto& [change, count, first] : changes) {
    // The old view goes before the gate is set, so the fetch that is held is the new view's first.
    view.reset();
    const auto gate = HoldNextFetch();
    Open(LogViewKind::kAlarms);
    ASSERT_TRUE(gate->WaitUntilReached());
    change();
    gate->Open();
    // Waits for any row instead of the right number, so that leftovers of the abandoned fetch
    // would be caught by the checks below.
    ASSERT_TRUE(WaitUntil([&] { return GetList().CountRows(FALSE) > 0; }));
    EXPECT_EQ(GetList().CountRows(FALSE), count);
    EXPECT_EQ(GetColumn(3).front(), CString(first));
  }
}

TEST_F(View, ClosesWhileTheDatabaseHangsAndARefreshIsWaiting) {
  AddAlarms("program", "path", 10);
  const auto gate = HoldNextFetch();
  Open(LogViewKind::kAlarms);
  ASSERT_TRUE(gate->WaitUntilReached());
  AddAlarms("program", "path", 1);
  Sleep(200);  // Without dispatching, so that the watcher's report stays in the queue.

  const DWORD start = GetTickCount();
  view.reset();
  // The fetch stays blocked until the gate opens or kPatienceMs runs out, so a view that waited
  // for it would take about twice this limit.
  EXPECT_LT(GetTickCount() - start, kPatienceMs / 2);

  // The fetch ends on its own, and lets go of the database.
  gate->Open();
  // Only the fixture's own pointer is left once the fetch has given up its share.
  EXPECT_TRUE(WaitUntil([&] { return db.use_count() == 1; }));
  EXPECT_EQ(GetRecords(L"查询"), Texts{L"成功 白名单报警查询"});
}

TEST_F(View, ShowsNoRowOfAnotherQueryInAStormOfChanges) {
  constexpr int kRecords = 230;
  const struct {
    const wchar_t* title;
    const char* subject;
    const char* key;
  } tabs[] = {{L"白名单报警", "program", "path"},
              {L"外设管控报警", "device", "InstanceId"},
              {L"网络防护报警", "network", "remoteaddr"}};
  for (const auto& tab : tabs)
    AddAlarms(tab.subject, tab.key, kRecords);
  db->beforeRow = [rows = 0]() mutable {
    // Every fortieth row is delayed by 0 to 18 ms, for instance 15 ms at row 40, so fetches end at
    // uneven times.
    if (++rows % 40 == 0) Sleep(rows % 7 * 3);
    return true;
  };

  std::atomic<bool> calm = false;
  const UniqueHandle storm = StartThread([&] {
    for (; !calm; Sleep(1)) {
      for (const RecordKind& kind : GetRecordKinds()) {
        if (kind.changeEvent) SignalEvent(kind.changeEvent);
      }
    }
  });
  // Declared after calm and storm, so it runs before they are destroyed, also when the test leaves
  // early.
  const ScopeExit endStorm([&] {
    calm = true;
    WaitForSingleObject(storm.get(), INFINITE);
  });

  // The seed is fixed, but the wait at the end of each step draws from it as well, so the sequence
  // still varies with timing.
  std::mt19937 random(2024);
  size_t tab = 0;
  CString search;
  // Whichever page it is, each row is the record that its number stands for in the present query.
  const auto check = [&] {
    Texts expected;
    // Counts down because the newest record is listed first. The search is a substring match:
    // "program 1" finds 1, 10 to 19 and 100 to 199, which is 111 rows and so two pages.
    for (int number = kRecords; number > 0; --number) {
      const CString text = FormatText(L"%s %d", FromUtf8(tabs[tab].subject), number);
      if (text.Find(search) >= 0) expected.push_back(text);
    }
    const std::vector<ListRow>& rows = GetList().m_rowStore;
    for (size_t index = 0; index < rows.size() && !HasFailure(); ++index) {
      const size_t position = _wtoi(rows[index][0]) - 1;
      // Number 101 has position 100 and must be the first row of its page.
      EXPECT_EQ(position % kLogPageSize, index);
      EXPECT_EQ(rows[index][3], position < expected.size() ? expected[position] : CString());
    }
    // An empty list is no error, as a fetch may be under way, but it does not count as arrival
    // either.
    return !rows.empty();
  };

  for (int step = 0; step < 120 && !HasFailure(); ++step) {
    if (step % 40 == 0) {
      // The edit box belongs to the page and outlives the view, so its text must be cleared by
      // hand to match the empty search.
      SetElementText(Find(kIdSearchEdit), search = L"");
      tab = 0;
      Open(LogViewKind::kAlarms);
    }
    switch (random() % 4) {
      case 0:
        // Changing the tab drops the search and choosing the same tab keeps it; the expected state
        // has to follow suit.
        if (const size_t next = random() % std::size(tabs); std::exchange(tab, next) != next)
          search.Empty();
        Choose(tabs[tab].title);
        break;
      case 1:
        Search(search = FormatText(L"%s %d", FromUtf8(tabs[tab].subject), 1 + random() % 2));
        break;
      case 2:
        // May ask for a page that the present search does not have. The check still holds, since
        // it judges whatever rows are shown.
        view->OnPageUpdate(static_cast<int>(random() % 3));
        break;
      default:
        view->Show(FALSE);
        view->Show(TRUE);
    }
    (void)WaitUntil([&] { return check() && random() % 3 == 0; }, random() % 60);
  }
  // However hard it storms, rows do arrive.
  Search(search = L"");
  // The storm is still blowing here, as it ends with the scope. All 230 records match the empty
  // search, so a list that stays empty means that refreshes starve the fetch.
  EXPECT_TRUE(WaitUntil(check));
}

}  // namespace
