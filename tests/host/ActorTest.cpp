#include "host/Actor.h"

#include <process.h>

#include "host/TimeMgr.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

struct Work final : IActorCallBack {
  explicit Work(std::function<void(Actor*)> body) : body(std::move(body)) {}
  void OnActorRun(Actor* actor) override { body(actor); }
  std::function<void(Actor*)> body;
};

TEST(Actor, ARestartStopsTheEarlierRunFirst) {
  std::atomic<int> running = 0;
  std::atomic<bool> overlapped = false;
  Work work([&](Actor* actor) {
    if (++running > 1) overlapped = true;
    while (!actor->WaitStop(INFINITE)) {
    }
    --running;
  });
  Actor actor;
  EXPECT_EQ(actor.Stop(), S_OK);
  for (int run = 0; run < 20; ++run) {
    ASSERT_EQ(actor.Start(&work, false), S_OK);
  }
  EXPECT_TRUE(actor.IsRunning(0));
  EXPECT_EQ(actor.Stop(), S_OK);
  EXPECT_EQ(running, 0);
  EXPECT_FALSE(overlapped);
}

// The thread that a start makes, and what is signalled from other threads than the test's.
struct ThreadWatch {
  static uintptr_t __cdecl Start(void* security, unsigned stack, _beginthreadex_proc_type body,
                                 void* argument, unsigned flags, unsigned* id) {
    const uintptr_t thread =
        ScopedImport<decltype(_beginthreadex)>::real(security, stack, body, argument, flags, id);
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(thread), GetCurrentProcess(),
                    &started, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return thread;
  }
  static BOOL WINAPI Signal(HANDLE event) {
    if (GetCurrentThreadId() != testThread) ++signals;
    return ScopedImport<decltype(SetEvent)>::real(event);
  }

  static inline HANDLE started = nullptr;
  static inline DWORD testThread = 0;
  static inline std::atomic<int> signals = 0;
};

TEST(Actor, WithoutWorkARunFailsAndSignalsNothing) {
  ThreadWatch::testThread = GetCurrentThreadId();
  const ScopedImport start(&_beginthreadex, &ThreadWatch::Start);
  const ScopedImport signal(&SetEvent, &ThreadWatch::Signal);
  Actor actor;
  ASSERT_EQ(actor.Start(nullptr, false), S_OK);
  const UniqueHandle thread(ThreadWatch::started);
  ASSERT_EQ(WaitForSingleObject(thread.get(), kPatienceMs), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread.get(), &code));
  EXPECT_EQ(code, static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(ThreadWatch::signals, 0);
}

TEST(Actor, OnItsOwnThreadStopOnlySignals) {
  Work work([](Actor* actor) {
    EXPECT_EQ(actor->Stop(), E_FAIL);
    EXPECT_TRUE(actor->WaitStop(0));
  });
  Actor actor;
  actor.Start(&work, false);
  EXPECT_FALSE(actor.IsRunning(kPatienceMs));
}

TEST(Actor, StopEndsAMessageLoop) {
  bool quit = false;
  Work work([&](Actor*) {
    MSG message;
    quit = GetMessageW(&message, nullptr, 0, 0) == 0;
  });
  Actor actor;
  actor.Start(&work, true);
  actor.Stop();
  EXPECT_TRUE(quit);
}

TEST(Actor, AbandonedWorkStillSeesStopWhileAnotherRunGoesOn) {
  std::atomic<bool> released = false;
  std::atomic<int> sawStop = -1;
  Work stuck([&](Actor* actor) {
    EXPECT_TRUE(WaitUntil([&] { return released.load(); }));
    sawStop = actor->WaitStop(0);
  });
  Work next([](Actor* actor) { actor->WaitStop(INFINITE); });
  Actor actor(1);
  actor.Start(&stuck, false);
  actor.Start(&next, false);
  released = true;
  ASSERT_TRUE(WaitUntil([&] { return sawStop >= 0; }));
  EXPECT_EQ(sawStop, 1);
  EXPECT_TRUE(actor.IsRunning(0));
}

TEST(Actor, WaitingForAnIdleProcessorNeverDividesByZero) {
  EXPECT_EQ(Actor::BusyPercent(0, 0), 0U);
  EXPECT_EQ(Actor::BusyPercent(25, 100), 75U);
  EXPECT_TRUE(Actor().WaitCpuIdle(0, 100));
}

struct Ticker final : ITimeMgrCallBack {
  Ticker(int& ticks, int limit) : ticks(ticks), limit(limit) {
    m_nTimerId = TimeMgr::GetInstance()->SetTimer(10, this);
  }
  void OnTimeMgrTimer() override {
    if (++ticks == limit) TimeMgr::GetInstance()->KillTimer(m_nTimerId);
  }
  int& ticks;
  int limit;
};

TEST(TimeMgr, ATimerEndsFromItsOwnTickAndWithItsObject) {
  int killed = 0, destroyed = 0, reference = 0;
  const Ticker killsItself(killed, 1);
  std::make_unique<Ticker>(destroyed, -1).reset();
  const Ticker goesOn(reference, -1);
  ASSERT_TRUE(WaitUntil([&] { return reference >= 5; }));
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
