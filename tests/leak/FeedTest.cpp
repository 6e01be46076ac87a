/*
 * Drives CPageLogBlock through a real folder, file and window and checks which notices its worker
 * sends. The fixture is itself the notified window: Request starts the feed and remembers the
 * request's number, the worker sends UM_LEAK_LOG_CHANGED, and the handler turns it into a text
 * such as "0 2", an answer with two items, or "1 2", a refresh after a change. Await collects
 * these texts on the test's thread, which has to let messages in for a notice to arrive. Some
 * tests replace imported system functions to hold the worker at a chosen point.
 */
#include <atomic>

#include "host/log/MyLog.h"
#include "logs/leak/PageLogBlock.h"
#include "platform/window/Window.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"
#include "ui/MainWindow.h"

namespace {

// Arguments for Request. For alarms, equal records merge into one item and a change of the file
// brings a notice; for the log, neither happens.
constexpr bool kForAlarms = true, kForLog = false;

// What a source sees while the message is handled: "wParam items", or "stale".
using Notices = std::vector<std::string>;

class LeakFeed : public testing::Test, public CWindowImplBase {
 protected:
  // Has to come before a fixture is built, because m_logStart reads the log while the members are
  // initialised.
  static void SetUpTestSuite() { OpenProgramLog(); }

  LeakFeed() {
    WNDCLASSEXW windowClass{};
    windowClass.lpszClassName = L"LeakFeedTest";
    const RECT rect{};
    CreateOfClass(windowClass, nullptr, &rect, nullptr, WS_POPUP, 0);
    // Two equal records: two items for the log, one for the alarms.
    WriteTestFile(m_path, LogHeader() + Bytes({}) + Bytes({}));
    m_feed.SetNotifyWindow(m_hWnd);
    // The feed stays with its first window. If this call replaced it, the notices would go to the
    // desktop and the waits would fail.
    m_feed.SetNotifyWindow(GetDesktopWindow());
  }

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) override {
    if (message != UM_LEAK_LOG_CHANGED) return FALSE;
    // By the time an overtaken answer is handled, m_request already names a later request, so the
    // feed has no answer to it.
    m_notices.push_back(m_feed.HasAnswerTo(m_request)
                            ? std::to_string(wParam) + " " +
                                  std::to_string(m_feed.CopyResults()->size())
                            : "stale");
    m_feed.ClearResults();
    return TRUE;
  }

  void Request(bool forAlarms) {
    m_feed.Start();
    m_request = m_feed.Request(forAlarms);
  }

  // The notices up to that one.
  Notices Await(const std::string& notice) {
    EXPECT_TRUE(WaitUntil([&] { return !m_notices.empty() && m_notices.back() == notice; }))
        << notice << " is not the last of " << testing::PrintToString(m_notices);
    // Emptying the list keeps the next Await from ending on a notice that was already there.
    return std::exchange(m_notices, {});
  }

  static void WaitUntilWorkerSends() {
    // The high word tells what is in the queue now. Neither call in this loop dispatches the
    // message, so the worker is still blocked in its send on return.
    while (!HIWORD(GetQueueStatus(QS_SENDMESSAGE)))
      SwitchToThread();
  }

  int CountLogged(const wchar_t* text) const {
    // Replace works on a copy and returns the number of matches. What was logged before this test
    // is cut off first.
    return ReadProgramLog().Mid(m_logStart).Replace(text, L"");
  }

  const CString m_folder = Installed(L"ipc\\");
  const CString m_path = m_folder + L"galaxy.dat";
  const int m_logStart = ReadProgramLog().GetLength();
  Notices m_notices;
  DWORD m_request = 0;
  // Declared last, so it is destroyed before the notices and the request number that the handler
  // uses.
  CPageLogBlock m_feed;
};

TEST_F(LeakFeed, AnAppendedRecordRefreshesAlarmsOnly) {
  Request(kForAlarms);
  EXPECT_EQ(Await("0 1"), Notices{"0 1"});
  ServiceCtl(L"attack 10.0.0.2 445 10.0.0.9 5000 新的 3");
  Await("1 2");

  // The attack added three records that merged into one more alarm; the log counts 2 + 3 = 5. The
  // next attack brings no notice of its own, hence the lone "0 6" below.
  Request(kForLog);
  Await("0 5");
  ServiceCtl(L"attack 10.0.0.2 445 10.0.0.9 5000 新的");
  Request(kForLog);
  EXPECT_EQ(Await("0 6"), Notices{"0 6"});

  ASSERT_TRUE(DeleteFileW(m_path));
  Request(kForLog);
  EXPECT_EQ(Await("0 0"), Notices{"0 0"});
}

TEST_F(LeakFeed, AnAnswerThatWasOvertakenOnItsWayIsStale) {
  Request(kForLog);
  WaitUntilWorkerSends();
  Request(kForLog);
  // This overtakes the second request before the worker has answered it, so that one gets no
  // notice. The first was already on its way and arrives as stale.
  Request(kForAlarms);
  EXPECT_EQ(Await("0 1"), Notices({"stale", "0 1"}));
}

std::atomic<int> g_refusals;

HANDLE WINAPI CreateFileAndCountRefusals(LPCWSTR path, DWORD access, DWORD share,
                                         SECURITY_ATTRIBUTES* security, DWORD disposition,
                                         DWORD flags, HANDLE model) {
  const HANDLE file = ScopedImport<decltype(CreateFileW)>::real(path, access, share, security,
                                                                disposition, flags, model);
  if (file == INVALID_HANDLE_VALUE) ++g_refusals;
  return file;
}

TEST_F(LeakFeed, WaitsForAWriterToCloseTheFile) {
  // An open that does not share writing is refused while this handle exists, so the worker has to
  // try again.
  UniqueHandle writer = OpenFileHandle(m_path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  const ScopedImport counting(&CreateFileW, &CreateFileAndCountRefusals);
  Request(kForLog);
  ASSERT_TRUE(WaitUntil([] { return g_refusals > 0; }));
  writer.reset();
  ASSERT_TRUE(WaitUntil([&] { return !m_notices.empty(); }));
  EXPECT_EQ(m_notices, Notices{"0 2"});
}

TEST_F(LeakFeed, AWorkThatTheStopCutsShortSendsNothing) {
  UniqueHandle writer = OpenFileHandle(m_path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  const ScopedImport counting(&CreateFileW, &CreateFileAndCountRefusals);
  // The counter still holds the refusals of earlier tests in the process, which would end the wait
  // below at once.
  g_refusals = 0;
  Request(kForLog);
  ASSERT_TRUE(WaitUntil([] { return g_refusals > 0; }));
  // The stop comes before the writer closes; the other way round, the worker could still read the
  // file and answer.
  m_feed.Stop();
  writer.reset();
  PumpPendingMessages();
  EXPECT_EQ(m_notices, Notices());
}

TEST_F(LeakFeed, AnswersWithoutTheFolderAndWatchesItOnceItExists) {
  ASSERT_TRUE(DeleteFileW(m_path) && RemoveDirectoryW(m_folder));
  Request(kForLog);
  Await("0 0");
  EXPECT_EQ(CountLogged(L"打开目录 " + m_folder + L" 失败，不能获得实时漏洞日志信息， gle：2"), 1);

  ServiceCtl(L"attack a 1 b 2 甲");
  Request(kForAlarms);
  Await("0 1");
  // The other description keeps this attack from merging with the first, which makes two alarms.
  ServiceCtl(L"attack a 1 b 2 乙");
  Await("1 2");
}

// Plays the file system's side of a watch.
struct FakeChanges {
  static BOOL WINAPI Read(HANDLE, void* buffer, DWORD, BOOL, DWORD, DWORD*, OVERLAPPED* read,
                          LPOVERLAPPED_COMPLETION_ROUTINE) {
    SetLastError(error ? error : ERROR_INVALID_FUNCTION);  // After a success it means nothing.
    if (error) return FALSE;
    // Stored before pending, because Report uses the buffer as soon as it sees pending set.
    pendingBuffer = static_cast<char*>(buffer);
    pending = read;
    return TRUE;
  }

  static void Report(const std::vector<std::wstring>& names) {
    ASSERT_TRUE(WaitUntil([] { return pending != nullptr; }));
    std::string changes;
    for (const std::wstring& name : names) {
      // Three 32-bit fields and the UTF-16 name: "others" takes 12 + 2 * 6 = 24 bytes. The last
      // entry has 0 as its offset to the next.
      const uint32_t size = 12 + 2 * name.size();
      changes += Le32(&name == &names.back() ? 0 : size) + Le32(FILE_ACTION_MODIFIED) +
                 WithSize(Utf16(name));
    }
    // Cleared before the event is set, so that the last wait ends with the feed's next read and
    // not with this one.
    OVERLAPPED* read = pending.exchange(nullptr);
    read->InternalHigh = changes.copy(pendingBuffer, changes.size());
    SetEvent(read->hEvent);
    ASSERT_TRUE(WaitUntil([] { return pending != nullptr; }));
  }

  static BOOL WINAPI GetResult(HANDLE, OVERLAPPED* read, DWORD* size, BOOL) {
    *size = static_cast<DWORD>(read->InternalHigh);
    return TRUE;
  }

  static inline DWORD error;
  static inline char* pendingBuffer;
  static inline std::atomic<OVERLAPPED*> pending;
};

TEST_F(LeakFeed, LooksAtEveryChangeAndAtErrorsOnlyOnFailure) {
  const ScopedImport read(&ReadDirectoryChangesW, &FakeChanges::Read);
  const ScopedImport result(&GetOverlappedResult, &FakeChanges::GetResult);
  // Runs before the imports are restored, so the worker is told to stop while the replaced
  // functions are still in place.
  const ScopeExit stop([&] { m_feed.Stop(); });
  FakeChanges::error = 0;
  Request(kForAlarms);
  Await("0 1");

  // Neither name is the log's, so this must bring no notice. The next report has the name in other
  // letter case and between two others.
  FakeChanges::Report({L"galaxy.dat.1", L"galaxy"});
  FakeChanges::Report({L"others", L"GALAXY.DAT", L"more"});
  EXPECT_EQ(Await("1 1"), Notices{"1 1"});
  // No names make a result of zero bytes, which is how Windows tells that the changes did not fit
  // the buffer. The feed then has to look at the file without a name to go by.
  FakeChanges::Report({});
  EXPECT_EQ(Await("1 1"), Notices{"1 1"});
  EXPECT_EQ(CountLogged(L"存储变更信息的内存溢出！"), 1);
  EXPECT_EQ(CountLogged(L"系统不支持!"), 0);
}

TEST_F(LeakFeed, AnswersWhenTheFolderCannotBeWatched) {
  const ScopedImport read(&ReadDirectoryChangesW, &FakeChanges::Read);
  for (const DWORD error : {ERROR_INVALID_FUNCTION, ERROR_ACCESS_DENIED}) {
    FakeChanges::error = error;
    Request(kForLog);
    Await("0 2");
    // Lets the next round begin a new watch, which meets the other error.
    m_feed.Stop();
  }
  EXPECT_EQ(CountLogged(L"系统不支持!"), 1);
  EXPECT_EQ(
      CountLogged(L"监控漏洞日志文件 " + m_folder + L" 失败，不能获得实时的漏洞拦截信息，gle: 5!"),
      1);
}

TEST_F(LeakFeed, StopEndsAWorkerThatIsSendingAndNothingFollows) {
  Request(kForAlarms);
  WaitUntilWorkerSends();
  Request(kForAlarms);
  m_feed.Stop();
  m_feed.Stop();
  // The message in flight may have been handled during the stop; what counts is that nothing comes
  // after it.
  m_notices.clear();

  // The folder cannot be opened exclusively while the worker has it open.
  EXPECT_TRUE(WaitUntil([&] {
    return AdoptHandle(CreateFileW(m_folder, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr)) != nullptr;
  }));
  ServiceCtl(L"attack a 1 b 2 甲");
  PumpPendingMessages();
  EXPECT_EQ(m_notices, Notices());

  Request(kForLog);
  EXPECT_EQ(Await("0 3"), Notices{"0 3"});
}

}  // namespace
