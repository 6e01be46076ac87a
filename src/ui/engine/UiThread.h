// The one hop to the UI thread. Any thread may call these; a call made on the UI thread runs at
// once. A call is dropped when its owner's lifetime has ended by the time its turn comes, and when
// there is no dispatcher.
//
//   PostToUiThread(m_lifetime, this, &CPage::UpdateProgress, percent);
//   PostToUiThread(m_lifetime, [this] { ... });
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "host/Lifetime.h"
#include "platform/window/Boundary.h"
#include "sdk/plexa/MainThreadClub.h"

// Taken and initialised at start-up.
extern IMainThreadClub* g_pMainThreadClub;

// The dispatcher of the engine library; null while that is not loaded.
IMainThreadClub* GetMainThreadClub();

bool IsOnMainThread();

// At shut-down: drops what is queued and releases every thread that waits in SendToUiThread.
void ShutDownUiThreadCalls();

// The bodies of the calls below, which may throw.
namespace ui_thread {
void Queue(Lifetime::Token owner, std::function<void()> call);
void Post(Lifetime::Token owner, std::function<void()> call);
int Send(Lifetime::Token owner, std::function<int()> call);
}  // namespace ui_thread

// These throw nothing: a call that cannot be carried for want of memory is dropped, as one whose
// owner has gone is.

// Queues the call even on the UI thread, to get out of the current handler first.
template <class Call>
void QueueToUiThread(Lifetime::Token owner, Call&& call) noexcept {
  CatchExpected<std::bad_alloc>(false, [&] {
    ui_thread::Queue(std::move(owner), std::forward<Call>(call));
    return true;
  });
}

// For a thread that may outlive the owner, and so keeps a token instead of the Lifetime.
template <class Call>
void PostToUiThread(Lifetime::Token owner, Call&& call) noexcept {
  CatchExpected<std::bad_alloc>(false, [&] {
    ui_thread::Post(std::move(owner), std::forward<Call>(call));
    return true;
  });
}

// Returns once the call ran, with its result; 0 when it was dropped. The UI thread must never wait
// for a thread that may be in here.
template <class Call>
int SendToUiThread(Lifetime::Token owner, Call&& call) noexcept {
  return CatchExpected<std::bad_alloc>(
      0, [&] { return ui_thread::Send(std::move(owner), std::forward<Call>(call)); });
}

// The call is anything that std::invoke takes. Its arguments are copied.
template <class... Call>
void PostToUiThread(const Lifetime& owner, Call&&... call) noexcept {
  CatchExpected<std::bad_alloc>(false, [&] {
    PostToUiThread(owner.GetToken(), std::bind_front(std::forward<Call>(call)...));
    return true;
  });
}

// Its arguments are not copied, so they may be valid for this call only.
template <class... Call>
int SendToUiThread(const Lifetime& owner, Call&&... call) noexcept {
  return SendToUiThread(owner.GetToken(), [&]() -> int {
    if constexpr (std::is_void_v<decltype(std::invoke(call...))>) {
      std::invoke(call...);
      return 0;
    } else {
      return std::invoke(call...);
    }
  });
}

// A timer of the dispatcher that ends with this object. UI thread. The tick may stop or restart
// the timer, or destroy it.
class UiTimer {
 public:
  UiTimer() = default;
  UiTimer(const UiTimer&) = delete;
  UiTimer& operator=(const UiTimer&) = delete;
  ~UiTimer() { Stop(); }

  // Replaces a running timer.
  bool Start(UINT elapseMs, std::function<void()> tick);
  void Stop();
  bool IsRunning() const { return m_id != 0; }

 private:
  static void OnTimer(UINT id, UINT_PTR, void* owner, UINT_PTR, UINT_PTR);

  UINT m_id = 0;
  std::function<void()> m_tick;
};
