#include "ui/engine/UiThread.h"

#include <atomic>

#include "platform/window/Boundary.h"
#include "platform/window/Handles.h"
#include "sdk/plexa/Engine.h"

IMainThreadClub* g_pMainThreadClub = nullptr;

namespace {

std::atomic<IMainThreadClub*> g_pMainThreadClubCache = nullptr;

// The bind object for every kind of call.
template <class Result>
class BoundCall final : public ISimpleBindEx {
 public:
  BoundCall(Lifetime::Token owner, std::function<Result()> call)
      : m_owner(std::move(owner)), m_call(std::move(call)) {}

  int Invoke(int) override {
    if (!m_owner.IsAlive()) return 0;
    if constexpr (std::is_void_v<Result>) {
      return CatchAll(m_call);
    } else {
      return CatchAll(0, m_call);
    }
  }

  void Destroy() override { delete this; }

 private:
  Lifetime::Token m_owner;
  std::function<Result()> m_call;
};

template <class Function>
Function* GetEngineExport(const char* name) {
  return GetExport<Function>(GetModuleHandleW(plexasUI::kEngineModule), name);
}

}  // namespace

IMainThreadClub* GetMainThreadClub() {
  if (!g_pMainThreadClubCache) {
    if (auto* get = GetEngineExport<GetMainThreadClubFn>("GetMainThreadClub")) {
      g_pMainThreadClubCache = get();
    }
  }
  return g_pMainThreadClubCache;
}

bool IsOnMainThread() {
  IMainThreadClub* club = GetMainThreadClub();
  return club && club->GetMainThreadId() == GetCurrentThreadId();
}

void ShutDownUiThreadCalls() {
  if (auto* uninit = GetEngineExport<UninitMainThreadClubFn>("UninitMainThreadClub")) uninit();
}

namespace ui_thread {

void Queue(Lifetime::Token owner, std::function<void()> call) {
  if (IMainThreadClub* club = GetMainThreadClub()) {
    club->PostTask(new BoundCall<void>(std::move(owner), std::move(call)), TRUE, 0);
  }
}

void Post(Lifetime::Token owner, std::function<void()> call) {
  if (!IsOnMainThread()) return Queue(std::move(owner), std::move(call));
  if (owner.IsAlive()) call();
}

int Send(Lifetime::Token owner, std::function<int()> call) {
  BoundCall<int> bound(std::move(owner), std::move(call));
  if (IsOnMainThread()) return bound.Invoke(0);
  IMainThreadClub* club = GetMainThreadClub();
  return club ? club->SendTask(&bound, 0) : 0;
}

}  // namespace ui_thread

bool UiTimer::Start(UINT elapseMs, std::function<void()> tick) {
  Stop();
  m_tick = std::move(tick);
  if (IMainThreadClub* club = GetMainThreadClub())
    m_id = club->SetTimer(elapseMs, this, 0, 0, OnTimer);
  return IsRunning();
}

void UiTimer::Stop() {
  if (IsRunning()) GetMainThreadClub()->KillTimer(std::exchange(m_id, 0));
}

void UiTimer::OnTimer(UINT id, UINT_PTR, void* owner, UINT_PTR, UINT_PTR) {
  const auto* timer = static_cast<UiTimer*>(owner);
  // A copy runs, since the tick may replace or destroy the original.
  if (timer && timer->m_id == id) CatchAll([&] { std::function(timer->m_tick)(); });
}
