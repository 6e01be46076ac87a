/*
 * Runs one worker that turns requests and file changes into a shared list of items, then tells the
 * notify window. WatchFolder waits for events, Run builds and publishes the results, and the
 * window fetches them with CopyResults. Numbers tie the two sides together: Request raises the
 * counter, the worker stores the number it worked for beside the results, and HasAnswerTo compares
 * them. Work whose number is out of date is dropped at several points along the way.
 */
#include "logs/leak/PageLogBlock.h"

#include <mutex>

#include "host/Paths.h"
#include "host/Singleton.h"
#include "logs/leak/LeakLogWatch.h"
#include "platform/window/Boundary.h"
#include "platform/window/Thread.h"
#include "ui/MainWindow.h"

namespace {

constexpr DWORD kStopTimeoutMs = 2000;

// A change is often reported while its writer still has the file open.
constexpr int kOpenAttempts = 40;
constexpr DWORD kOpenIntervalMs = 50;

}  // namespace

CPageLogBlock& CPageLogBlock::GetInstance() {
  CPageLogBlock& feed = Singleton<CPageLogBlock>::Instance();
  feed.Start();
  return feed;
}

// At the end of the process the system has ended the worker before this runs.
CPageLogBlock::~CPageLogBlock() {
  Stop();
  JoinWorker(INFINITE);
}

void CPageLogBlock::Start() {
  // A worker that outlived the wait in Stop still uses the events, so they are not replaced until
  // its thread has ended.
  if (!m_stopped || (m_hThread && WaitForSingleObject(m_hThread.get(), 0) != WAIT_OBJECT_0)) return;

  m_hStopEvent = CreateManualResetEvent();
  m_hWorkEvent = CreateAutoResetEvent();
  if (!m_hStopEvent || !m_hWorkEvent) return;
  // Cleared before the thread starts, because IsCurrent treats all work as out of date while it is
  // set. A failed start sets it again below.
  m_stopped = false;
  m_hThread = StartThread([this] { WatchFolder(); });
  m_stopped = !m_hThread;
}

void CPageLogBlock::Stop() {
  // The exchange lets only the first of several calls go on. The flag is set before the event, so
  // a worker woken by the event already sees it.
  if (m_stopped.exchange(true)) return;
  SetEvent(m_hStopEvent.get());
  JoinWorker(kStopTimeoutMs);
}

void CPageLogBlock::SetNotifyWindow(HWND window) {
  if (!m_hNotifyWnd) m_hNotifyWnd = window;
}

DWORD CPageLogBlock::Request(bool forAlarms) {
  const std::scoped_lock lock(m_lock);
  m_forAlarms = forAlarms;
  if (m_hWorkEvent) SetEvent(m_hWorkEvent.get());
  return ++m_requestCounter;
}

bool CPageLogBlock::HasAnswerTo(DWORD requestNumber) {
  const std::scoped_lock lock(m_lock);
  // If request 7 is answered and request 8 is made, neither has an answer until results numbered 8
  // are stored. After a refresh both stored numbers are LEAK_REFRESH_NUMBER, which answers
  // whatever number the caller holds.
  return m_resultsNumber == m_requestCounter &&
         (m_resultsNumber == requestNumber || m_resultsNumber == LEAK_REFRESH_NUMBER);
}

CPageLogBlock::Results CPageLogBlock::CopyResults() {
  const std::scoped_lock lock(m_lock);
  // There are no results before the first work, after ClearResults or after a failed build; the
  // caller then gets an empty list.
  return m_results ? m_results : std::make_shared<LeakLogItems>();
}

void CPageLogBlock::ClearResults() {
  const std::scoped_lock lock(m_lock);
  m_results.reset();
}

void CPageLogBlock::WatchFolder() {
  CLeakLogWatch watch(GetInstallSubPath(LeakLogFormat::kFolder));
  watch.Start();

  for (;;) {
    // By priority: the stop, a change of the file, a request.
    HANDLE events[3] = {m_hStopEvent.get()};
    DWORD count = 1;
    if (const HANDLE change = watch.GetEvent()) events[count++] = change;
    events[count++] = m_hWorkEvent.get();
    const DWORD signalled = WaitForMultipleObjects(count, events, FALSE, INFINITE) - WAIT_OBJECT_0;
    // A failed wait yields a value far above count, so it ends the worker just as the stop event
    // does.
    if (signalled == 0 || signalled >= count) return;

    // Compared by handle, because the work event sits at index 1 or 2 depending on whether the
    // folder is being watched.
    if (events[signalled] == m_hWorkEvent.get()) {
      const Work work = TakeRequest();
      if (work.forAlarms) watch.Start();  // The folder may have appeared since.
      Run(work, kLeakRequestAnswered);
    } else if (watch.TakeChanges() && BeginRefresh()) {
      Run({LEAK_REFRESH_NUMBER, true}, kLeakFileChanged);
    }
  }
}

CPageLogBlock::Work CPageLogBlock::TakeRequest() {
  const std::scoped_lock lock(m_lock);
  // Request counts and signals under the same lock, so a newer request is either taken here or
  // signals after this reset; none is lost.
  ResetEvent(m_hWorkEvent.get());  // This work answers a request made since the wait, too.
  return {m_requestCounter, m_forAlarms};
}

bool CPageLogBlock::BeginRefresh() {
  const std::scoped_lock lock(m_lock);
  if (m_forAlarms) m_requestCounter = LEAK_REFRESH_NUMBER;
  return m_forAlarms;
}

void CPageLogBlock::Run(Work work, WPARAM reason) {
  BuildResults(work);
  // Checked again, since a newer request may have come while the results were built, and its own
  // work will send the message.
  if (m_hNotifyWnd && IsCurrent(work)) SendMessageW(m_hNotifyWnd, UM_LEAK_LOG_CHANGED, reason, 0);
}

void CPageLogBlock::BuildResults(Work work) {
  if (!IsCurrent(work)) return;

  Results results;
  CatchAll([&] {
    results = std::make_shared<LeakLogItems>(
        MakeLeakLogItems(ReadRecords(work), work.forAlarms, [&] { return IsCurrent(work); }));
  });
  const std::scoped_lock lock(m_lock);
  // The swap leaves the old items in the local pointer, which is destroyed after the lock is
  // released, so freeing a long list does not hold up the UI thread.
  m_results.swap(results);
  m_resultsNumber = work.number;
}

LeakLogRecords CPageLogBlock::ReadRecords(Work work) {
  const CString path =
      GetInstallSubPath(CString(LeakLogFormat::kFolder) + LeakLogFormat::kFileName);
  for (int attempt = 1;; ++attempt) {
    m_reader.Open(path);
    if (LeakLogRecords* records = m_reader.GetRecords()) {
      const ScopeExit unlock([&] { m_reader.Unlock(); });
      // The return value is built before the lock is released, so the list is moved out while it
      // is still held.
      return std::exchange(*records, {});
    }
    // Only a file in use is worth another try. Forty attempts with 39 waits of 50 ms between them
    // make about two seconds, and the stop event cuts a wait short.
    if (!m_reader.WasFileInUse() || attempt == kOpenAttempts || !IsCurrent(work)) return {};
    WaitForSingleObject(m_hStopEvent.get(), kOpenIntervalMs);
  }
}

bool CPageLogBlock::IsCurrent(Work work) const {
  // A refresh stays current until the feed stops, even if a request arrives meanwhile; the
  // differing numbers then make HasAnswerTo refuse its results.
  return !m_stopped && (work.number == LEAK_REFRESH_NUMBER || work.number == m_requestCounter);
}

// The worker may be inside SendMessage to this very thread.
void CPageLogBlock::JoinWorker(DWORD timeoutMs) {
  if (m_hThread) WaitAnsweringSentMessages(m_hThread.get(), timeoutMs);
}
