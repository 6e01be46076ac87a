#pragma once

#include <atomic>
#include <deque>
#include <map>

#include "platform/window/Handles.h"
#include "sdk/plexa/MainThreadClub.h"

namespace plexa {

// Calls wait in a queue of our own, because the thread's holds only 10000 messages. One posted
// message at a time wakes the UI thread, whichever loop it is in. Calls and timers stop their own
// exceptions: on i686 one module cannot catch what another throws.
class Dispatcher : public IMainThreadClub {
 public:
  STDMETHODIMP_(BOOL) Init() override;
  STDMETHODIMP_(DWORD) GetMainThreadId() override { return m_threadId; }
  STDMETHODIMP_(UINT)
  SetTimer(UINT elapseMs, void* owner, UINT_PTR, UINT_PTR, ClubTimerProc* proc) override;
  STDMETHODIMP_(void) KillTimer(UINT timerId) override;
  STDMETHODIMP_(int) SendTask(ISimpleBindEx* call, int) override;
  STDMETHODIMP_(BOOL) PostTask(ISimpleBindEx* call, BOOL destroy, int) override;

  // Refuses calls from now until the next Init.
  void Shutdown();

 private:
  struct Sender {
    UniqueHandle done = CreateManualResetEvent();
    int result = 0;
  };
  struct Task {
    ISimpleBindEx* call;
    bool owned;
    Sender* sender;  // On the stack of a thread that waits until the task is finished.
  };
  struct Timer {
    UINT id;
    void* owner;
    ClubTimerProc* proc;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR systemId, DWORD);
  static void Finish(const Task& task, int result);

  bool Enqueue(const Task& task);
  void WakeLocked();
  void OnWake();
  void RunSlice();

  CCriticalSection m_lock;  // For the next three.
  std::deque<Task> m_queue;
  bool m_accepting = false;
  bool m_wakeUnderway = false;

  // Set by the first Init.
  HWND m_window = nullptr;
  UniqueHandle m_thread;
  std::atomic<DWORD> m_threadId = 0;

  // The UI thread's own.
  DWORD m_busySince = 0;
  DWORD m_lastRun = 0;
  std::map<UINT_PTR, Timer> m_timers;  // By the system's id, which it gives out again.
  UINT m_lastTimerId = 0;
};

}  // namespace plexa
