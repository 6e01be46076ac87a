#pragma once

#include <atomic>
#include <memory>

#include "logs/leak/LeakLogItems.h"
#include "logs/leak/LeakLogReader.h"

// Takes the place of a request's number for the work that follows a change of the file.
constexpr DWORD LEAK_REFRESH_NUMBER = 0xFFFFFFFF;

// The wParam of UM_LEAK_LOG_CHANGED.
constexpr WPARAM kLeakRequestAnswered = 0;
constexpr WPARAM kLeakFileChanged = 1;

// The feed of the vulnerability log. Its worker reads the file for each request, and on each change
// of the file while the newest request is the alarm view's. It then sends UM_LEAK_LOG_CHANGED and
// waits, so the results stay in place while the message is handled. The rest is for the UI thread.
class CPageLogBlock {
 public:
  // Never null. The items are never changed, so to share them is as good as to copy them.
  using Results = std::shared_ptr<const LeakLogItems>;

  // The feed of the process, started if it was not running.
  static CPageLogBlock& GetInstance();

  CPageLogBlock() = default;
  CPageLogBlock(const CPageLogBlock&) = delete;
  CPageLogBlock& operator=(const CPageLogBlock&) = delete;
  ~CPageLogBlock();

  void Start();
  // Waits up to two seconds for the worker. Nothing is sent once it has returned.
  void Stop();

  // The first window given stays.
  void SetNotifyWindow(HWND window);

  // Supersedes earlier requests and returns the number of this one. For alarms, the records of one
  // connection are merged.
  DWORD Request(bool forAlarms);

  // False when the results, or the caller's request, have been superseded by a newer request.
  bool HasAnswerTo(DWORD requestNumber);

  Results CopyResults();
  void ClearResults();

 private:
  struct Work {
    DWORD number;
    bool forAlarms;
  };

  // On the worker.
  void WatchFolder();
  Work TakeRequest();
  bool BeginRefresh();
  void Run(Work work, WPARAM reason);
  void BuildResults(Work work);
  LeakLogRecords ReadRecords(Work work);
  bool IsCurrent(Work work) const;

  void JoinWorker(DWORD timeoutMs);

  CLeakLogReader m_reader;
  // The events outlive the worker, even one that Stop gave up waiting for.
  UniqueHandle m_hStopEvent;
  UniqueHandle m_hWorkEvent;
  UniqueHandle m_hThread;
  std::atomic<bool> m_stopped = true;
  std::atomic<HWND> m_hNotifyWnd = nullptr;

  CCriticalSection m_lock;  // Guards what follows; the counter may be read without it.
  std::atomic<DWORD> m_requestCounter = 0;
  bool m_forAlarms = false;
  Results m_results;
  DWORD m_resultsNumber = 0;
};
