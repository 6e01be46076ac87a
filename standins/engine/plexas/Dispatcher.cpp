#include "standins/engine/plexas/Dispatcher.h"

#include <mutex>

#include "platform/window/Module.h"
#include "standins/engine/plexas/Common.h"

namespace plexa {
namespace {

constexpr UINT kWakeMessage = WM_USER;
constexpr UINT_PTR kResumeTimer = 1;

// How long calls may keep input, painting and timers waiting.
constexpr DWORD kSliceMs = 30;

}  // namespace

STDMETHODIMP_(BOOL) Dispatcher::Init() {
  const std::scoped_lock lock(m_lock);
  if (!m_window) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetOwnModule();
    windowClass.lpszClassName = L"PlexaDispatcher";
    RegisterClassW(&windowClass);
    m_window = CreateWindowW(windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                             nullptr, windowClass.hInstance, nullptr);
    if (!m_window) return FALSE;
    m_threadId = GetCurrentThreadId();
    m_thread.reset(OpenThread(SYNCHRONIZE, FALSE, m_threadId));
  }
  m_accepting = true;
  return TRUE;
}

void Dispatcher::Shutdown() {
  std::deque<Task> dropped;
  {
    const std::scoped_lock lock(m_lock);
    m_accepting = false;
    dropped.swap(m_queue);
  }
  for (const Task& task : dropped) {
    Finish(task, 0);
  }
}

STDMETHODIMP_(UINT)
Dispatcher::SetTimer(UINT elapseMs, void* owner, UINT_PTR, UINT_PTR, ClubTimerProc* proc) {
  const UINT_PTR systemId = proc ? ::SetTimer(nullptr, 0, elapseMs, OnTimer) : 0;
  if (!systemId) return 0;
  return CatchAll(0u, [&] { return (m_timers[systemId] = {++m_lastTimerId, owner, proc}).id; });
}

STDMETHODIMP_(void) Dispatcher::KillTimer(UINT timerId) {
  std::erase_if(m_timers, [&](const auto& entry) {
    if (entry.second.id == timerId) ::KillTimer(nullptr, entry.first);
    return entry.second.id == timerId;
  });
}

void CALLBACK Dispatcher::OnTimer(HWND, UINT, UINT_PTR systemId, DWORD) {
  const auto& timers = Immortal<Dispatcher>().m_timers;
  const auto found = timers.find(systemId);
  if (found == timers.end()) return;
  const Timer timer = found->second;
  timer.proc(timer.id, 0, timer.owner, 0, 0);
}

STDMETHODIMP_(int) Dispatcher::SendTask(ISimpleBindEx* call, int) {
  if (!call) return 0;
  if (GetCurrentThreadId() == m_threadId) return call->Invoke(0);

  Sender sender;
  if (!sender.done || !Enqueue({call, false, &sender})) return 0;
  const HANDLE ends[] = {sender.done.get(), m_thread.get()};
  if (WaitForMultipleObjects(m_thread ? 2 : 1, ends, FALSE, INFINITE) != WAIT_OBJECT_0) {
    // The UI thread has ended without shutting down. Nothing may go on pointing at `sender`.
    const std::scoped_lock lock(m_lock);
    CatchAll([&] { Shutdown(); });
  }
  return sender.result;
}

STDMETHODIMP_(BOOL) Dispatcher::PostTask(ISimpleBindEx* call, BOOL destroy, int) {
  if (!call) return FALSE;
  const Task task{call, destroy != FALSE, nullptr};
  if (Enqueue(task)) return TRUE;
  Finish(task, 0);
  return FALSE;
}

void Dispatcher::Finish(const Task& task, int result) {
  if (task.owned) task.call->Destroy();
  if (task.sender) {
    task.sender->result = result;
    SetEvent(task.sender->done.get());
  }
}

bool Dispatcher::Enqueue(const Task& task) {
  const std::scoped_lock lock(m_lock);
  if (!m_accepting || !CatchAll([&] { m_queue.push_back(task); })) return false;
  WakeLocked();
  return true;
}

void Dispatcher::WakeLocked() {
  // A sent message gets through even when the thread's queue is full.
  if (!m_wakeUnderway) {
    m_wakeUnderway = PostMessageW(m_window, kWakeMessage, 0, 0) ||
                     (GetCurrentThreadId() == m_threadId
                          ? ::SetTimer(m_window, kResumeTimer, USER_TIMER_MINIMUM, nullptr) != 0
                          : SendNotifyMessageW(m_window, kWakeMessage, TRUE, 0) != FALSE);
  }
}

LRESULT CALLBACK Dispatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& self = Immortal<Dispatcher>();
  if (message == kWakeMessage && wParam) {
    // Sent messages also arrive where the thread is not ready for calls.
    ::SetTimer(window, kResumeTimer, USER_TIMER_MINIMUM, nullptr);
  } else if (message == kWakeMessage) {
    self.OnWake();
  } else if (message == WM_TIMER) {
    ::KillTimer(window, kResumeTimer);
    self.m_busySince = GetTickCount();
    self.RunSlice();
  } else {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return 0;
}

// Posted messages come before input and painting, and a timer after them. So when calls have had
// their time and those are waiting, the next slice is left to a timer.
void Dispatcher::OnWake() {
  const DWORD now = GetTickCount();
  if (now - m_lastRun > kSliceMs) m_busySince = now;
  if (now - m_busySince >= kSliceMs) {
    m_busySince = now;
    if (HIWORD(GetQueueStatus(QS_KEY | QS_MOUSE | QS_PAINT | QS_TIMER)) &&
        ::SetTimer(m_window, kResumeTimer, USER_TIMER_MINIMUM, nullptr)) {
      return;
    }
  }
  RunSlice();
}

void Dispatcher::RunSlice() {
  std::unique_lock lock(m_lock);
  m_wakeUnderway = false;
  m_lastRun = GetTickCount();
  for (const DWORD start = m_lastRun; !m_queue.empty() && m_lastRun - start < kSliceMs;) {
    const Task task = m_queue.front();
    m_queue.pop_front();
    // The call may enter a modal loop, in which those after it must run too.
    if (!m_queue.empty()) WakeLocked();
    lock.unlock();
    Finish(task, task.call->Invoke(0));
    m_lastRun = GetTickCount();
    lock.lock();
  }
}

}  // namespace plexa
