/*
 * Scans folders of programs, scripts and other files, and checks what gets listed, what a later
 * scan keeps, and what remains when a task is cancelled, stopped or fails. Progress callbacks run
 * test steps at chosen moments of a scan. Another handler sends each row to the test's thread by a
 * window message, which makes the manager's thread wait for the very thread that stops it. Most
 * checks of a stopped task rely on Stop returning only when the task's callbacks are over.
 */
#include <algorithm>

#include "tests/standins/LocalData.h"

namespace {

using LocalDataScan = LocalDataTest;

// Runs a step of the test inside the scan's progress callbacks.
struct Watcher : ICSScanHandler {
  int OnScanProgress(int, int, int percent) override {
    percents.push_back(percent);
    onProgress(percent);
    return 1;
  }
  void OnScanEnd(int, int) override { ++ends; }

  std::function<void(int percent)> onProgress = [](int) {};
  // Not atomic, so a test reads it only after the end of the scan has been seen.
  std::vector<int> percents;
  std::atomic<int> ends = 0;
};

TEST_F(LocalDataScan, FindsProgramsByHeaderAndScriptsByNameAndSkipsTheUnreadable) {
  // Three files get listed: a real program under a .txt name, a bare "MZ" named .EXE, and a script
  // with content. The letter begins with MZ but is no program, text.exe has no program header, and
  // the empty script is skipped.
  const std::string program = *ReadWholeFile(Installed(L"Marvolt.exe"));
  WriteTestFile(Path(L"disguised.txt"), program);
  WriteTestFile(Path(L"locked.exe"), program);
  WriteTestFile(Path(L"dos.EXE"), "MZ");
  WriteTestFile(Path(L"letter.txt"), "MZ is how this letter begins" + std::string(100, '\xFF'));
  WriteTestFile(Path(L"empty.bat"), "");
  WriteTestFile(Path(L"工具\\启动.Cmd"), "abc");
  Write({L"text.exe", L"notes.ini"});
  // A share mode of 0 makes any other open fail for as long as this handle lives, which has to
  // include the scan.
  const UniqueHandle lock = OpenFileHandle(Path(L"locked.exe"), GENERIC_WRITE, 0, OPEN_EXISTING);

  EXPECT_EQ(mgr->QueryFileCount(nullptr), kNoWhiteList);
  EXPECT_EQ(mgr->GetLastScanInfo(nullptr, 0), 0);
  const int64_t before = _time64(nullptr);
  EXPECT_EQ(Scan(), (TaskResult{0, 3}));

  const auto rows = Library();
  ASSERT_EQ(Names(rows), (Texts{L"disguised.txt", L"dos.EXE", L"工具\\启动.Cmd"}));
  EXPECT_EQ(rows[2].key1, "900150983cd24fb0d6963f7d28e17f72");
  // The SHA-1 of "abc" in upper case, so the lookup must not depend on case.
  EXPECT_TRUE(mgr->IsHashInWhiteList("A9993E364706816ABA3E25717850C26C9CD0D89D"));
  EXPECT_FALSE(mgr->IsHashInWhiteList(""));
  EXPECT_GE(mgr->GetScanTime(nullptr, 0), before);
  EXPECT_GE(mgr->GetLastScanInfo(nullptr, 0), mgr->GetScanTime(nullptr, 0));
  int files[3] = {};
  EXPECT_EQ(mgr->GetScanProgress(files, files + 1, files + 2), 100);
  EXPECT_EQ(std::vector(files, files + 3), (std::vector{3, 7, 8}));  // One could not be read.
}

TEST_F(LocalDataScan, ARescanDropsWhatIsGoneOrExceptedAndKeepsTheUsersWorkAndTheUnreadable) {
  Write({L"a.bat", L"b.bat", L"changed.bat", L"gone.bat", L"locked.bat", L"Émile\\c.bat",
         L"Émile2\\d.bat", L"shut\\e.bat", L"shut\\in\\f.bat", L"shutter.bat"});
  Scan();
  for (const Row& row : Library()) {
    EXPECT_TRUE(mgr->SetProcessTrust("", row.key1.c_str(), row.key2.c_str(), TRUE));
  }
  // Lies outside the scanned folder and is added by hand, so a scan of that folder must not drop
  // it.
  const CString outside = WorkPath(L"outside.bat");
  WriteTestFile(outside, "outside");
  const wchar_t* paths[] = {outside};
  EXPECT_EQ(mgr->AddWhiteListFile(nullptr, paths, 1), 0);
  // Differs from the folder in case, accented letter included, and ends with a slash. It has to
  // cover that folder but not "Émile2", whose name only begins alike.
  mgr->AddScanException(Path(L"éMILE/"), TRUE);
  mgr->AddScanException(Path(L"B.BAT"), FALSE);
  DeleteFileW(Path(L"gone.bat"));
  WriteTestFile(Path(L"changed.bat"), "other");
  // It is still there, and what the list said of it holds until it can be read again.
  UniqueHandle lock = OpenFileHandle(Path(L"locked.bat"), GENERIC_WRITE, 0, OPEN_EXISTING);
  // So is everything in a folder that cannot be listed.
  DeleteFileW(Path(L"shutter.bat"));
  // With no sharing, nobody else can list the folder while the handle is open. Windows opens a
  // folder this way only with the backup flag.
  UniqueHandle shut = AdoptHandle(CreateFileW(Path(L"shut"), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(shut);

  Restart();
  // The 3 are the files read in this scan. The list of six below also has locked.bat and the two
  // files in the shut folder, kept from the first scan. shutter.bat is gone: its name begins like
  // the folder's, but it is not in it.
  EXPECT_EQ(Scan(), (TaskResult{0, 3}));
  const auto rows = Library(root);
  ASSERT_EQ(Names(rows), (Texts{L"a.bat", L"changed.bat", L"locked.bat", L"shut\\e.bat",
                                L"shut\\in\\f.bat", L"Émile2\\d.bat"}));
  EXPECT_TRUE(rows[0].isTrusted);
  // Trust goes with the content, so the changed file has lost it.
  EXPECT_FALSE(rows[1].isTrusted);
  EXPECT_TRUE(rows[2].isTrusted);
  EXPECT_TRUE(rows[4].isTrusted);
  int files[2] = {};
  mgr->GetScanProgress(nullptr, files, files + 1);
  // locked.bat was seen but not read, hence 3 of 4. The files in the shut folder were never seen,
  // and the excepted ones do not count.
  EXPECT_EQ(std::vector(files, files + 2), (std::vector{3, 4}));

  // Once both can be read again, a file that is missing is known to be gone and leaves the list.
  lock.reset();
  shut.reset();
  DeleteFileW(Path(L"locked.bat"));
  DeleteFileW(Path(L"shut\\in\\f.bat"));
  Scan();
  EXPECT_EQ(Names(Library(root)),
            (Texts{L"a.bat", L"changed.bat", L"shut\\e.bat", L"Émile2\\d.bat"}));
  EXPECT_TRUE(Library(L"outside").at(0).isMarked);
}

TEST_F(LocalDataScan, ACancelledStoppedOrFailedScanLeavesTheListWhole) {
  Write({L"old.bat"});
  Scan();
  Write({L"new.bat"});
  // With no scan running there is nothing to cancel, and the answer is not 0.
  EXPECT_NE(mgr->CancelScan(), 0);

  for (const bool cancel : {true, false}) {
    std::atomic<bool> interrupted = false;
    Watcher watcher;
    watcher.onProgress = [&](int) {
      EXPECT_EQ(mgr->GetTaskState(), kTaskWhiteListScan);
      EXPECT_EQ(Scan().error, kTaskRefused);
      // EXPECT_EQ is a statement, so it needs a lambda to stand in a conditional expression.
      cancel ? [&] { EXPECT_EQ(mgr->CancelScan(), 0); }() : mgr->Stop();
      interrupted = true;
    };
    ASSERT_EQ(StartScan(&watcher), kTaskAccepted);
    ASSERT_TRUE(WaitUntil([&] { return interrupted.load(); }));
    // The manager is idle as soon as the cancel or stop was made. The Stop below also waits for
    // the callbacks to be over, before the watcher goes out of scope.
    EXPECT_EQ(mgr->GetTaskState(), kTaskIdle);
    mgr->Stop();
    EXPECT_EQ(watcher.ends, 0);
    EXPECT_EQ(Names(Library()), Texts{L"old.bat"});
  }

  EXPECT_EQ(Scan(Path(L"missing")), (TaskResult{ENOENT, -1}));
  EXPECT_EQ(Names(Library()), Texts{L"old.bat"});
}

TEST_F(LocalDataScan, AScanThatHasStoredItsResultCannotBeCancelledAndEnds) {
  Write({L"a.bat"});
  Watcher watcher;
  watcher.onProgress = [&](int percent) {
    // The result is stored before 100 percent is reported. Up to then the library has to look as
    // if it was never scanned.
    EXPECT_EQ(mgr->QueryFileCount(nullptr), percent == 100 ? 1 : kNoWhiteList);
    if (percent == 100) {
      EXPECT_NE(mgr->CancelScan(), 0);
    }
  };
  StartScan(&watcher);
  ASSERT_TRUE(WaitUntil([&] { return watcher.ends == 1; }));
  EXPECT_TRUE(std::ranges::is_sorted(watcher.percents));
  EXPECT_EQ(watcher.percents.back(), 100);
}

TEST_F(LocalDataScan, ATaskThatIsStoppedTooLateStillReportsItsEnd) {
  Write({L"a.bat"});
  std::atomic<bool> stored = false;
  Watcher watcher;
  watcher.onProgress = [&](int percent) {
    if (percent < 100) return;
    stored = true;
    // Holds the scan after it has stored its result until the Stop on the test's thread shows as
    // idle. Stop therefore has to set the state before it waits, and must then let the end report
    // through.
    EXPECT_TRUE(WaitUntil([&] { return mgr->GetTaskState() == kTaskIdle; }));
  };
  StartScan(&watcher);
  ASSERT_TRUE(WaitUntil([&] { return stored.load(); }));
  mgr->Stop();
  EXPECT_EQ(watcher.ends, 1);
}

// The handler sends every row to this thread.
class RowSender : public ICSFileHandler {
 public:
  int OnFileItem(int, ICSFileItem*) override {
    ++begun;
    // Returns only when the thread that made the window has handled the message, so this callback
    // is stuck while that thread does not take messages.
    SendMessageW(m_window, WM_USER, 0, reinterpret_cast<LPARAM>(this));
    ++returned;
    return 1;
  }
  void OnEnumEnd() override { ++begun; }

  std::function<void()> onRow = [] {};
  std::atomic<int> begun = 0;
  std::atomic<int> returned = 0;

 private:
  static LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) reinterpret_cast<RowSender*>(lParam)->onRow();
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The window belongs to the thread that constructs the handler, and that is where onRow runs.
  const HWND m_window = [] {
    const HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, 0);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Receive));
    return window;
  }();
};

TEST_F(LocalDataScan, StoppingGetsPastAHandlerThatWaitsForTheStoppingThread) {
  Write({L"a.bat", L"b.bat"});
  Scan();

  RowSender waiting;
  mgr->EnumItems(&waiting, 100, 0, nullptr, 0);
  // Giving up the time slice handles no messages, so the first row is still unanswered when Stop
  // is called.
  while (waiting.begun == 0)
    SwitchToThread();
  EXPECT_EQ(mgr->GetTaskState(), kTaskShowList);
  mgr->Stop();
  // Both rows were answered while Stop waited, and the third call that began is OnEnumEnd.
  EXPECT_EQ(waiting.returned, 2);
  EXPECT_EQ(waiting.begun, 3);

  RowSender nested;
  // Destroys the manager from inside the answer to its own callback. Neither a second row nor the
  // end may follow, so begun stays at 1.
  nested.onRow = [&] { mgr.reset(); };
  mgr->EnumItems(&nested, 100, 0, nullptr, 0);
  ASSERT_TRUE(WaitUntil([&] { return nested.returned > 0; }));
  EXPECT_EQ(nested.begun, 1);
}

// The page stops the data manager after a scan's cancel, while a dialog may be waiting for a page
// of its list.
TEST_F(LocalDataScan, AStopEndsTheTasksAndEveryStoppedFetchEnds) {
  mgr->AddScanException(Path(L"x"), TRUE);
  mgr->AddScanException(Path(L"y"), TRUE);
  WriteEndlessFile(Path(L"endless.bat"));
  Watcher scan;
  // Still running when the list is fetched, so the fetch has to be accepted beside a scan.
  ASSERT_EQ(StartScan(&scan), kTaskAccepted);

  RowSender fetch;
  ASSERT_EQ(mgr->EnumScanExceptions(&fetch, 100, 0, 0), kTaskAccepted);
  while (fetch.begun == 0)
    SwitchToThread();
  EXPECT_EQ(mgr->CancelScan(), 0);
  mgr->Stop();
  EXPECT_EQ(fetch.returned, 2);
  EXPECT_EQ(fetch.begun, 3);
  EXPECT_EQ(mgr->GetTaskState(), kTaskIdle);
  EXPECT_EQ(scan.ends, 0);

  // One that is stopped ends too: by the next request of its list, or by the stop of the list.
  for (const bool byNext : {true, false}) {
    RowSender stopped;
    ASSERT_EQ(mgr->EnumScanExceptions(&stopped, 100, 0, 0), kTaskAccepted);
    while (stopped.begun == 0)
      SwitchToThread();
    PageReader next;
    if (byNext) {
      EXPECT_EQ(mgr->EnumScanExceptions(&next, 100, 0, 0), kTaskAccepted);
    } else {
      mgr->StopScanExceptionEnum(TRUE);
    }
    // One row and the end: the second row is not sent any more. Waiting here also lets the blocked
    // row be answered.
    EXPECT_TRUE(WaitUntil([&] { return stopped.begun == 2; })) << byNext;
    EXPECT_EQ(stopped.returned, 1);
    EXPECT_TRUE(!byNext || WaitUntil([&] { return next.ended && next.rows.size() == 2; }));
  }
}

}  // namespace
