#include "platform/window/Thread.h"
#include "sdk/plexa/MainThreadClub.h"
#include "tests/engine/EngineDialog.h"

namespace {

class Call final : public ISimpleBindEx {
 public:
  explicit Call(std::function<int()> body) : m_body(std::move(body)) { ++s_live; }
  ~Call() { --s_live; }
  int Invoke(int) override { return m_body(); }
  void Destroy() override { delete this; }

  static inline std::atomic<int> s_live = 0;

 private:
  std::function<int()> m_body;
};

IMainThreadClub& Club() {
  return *GetEngineExport<GetMainThreadClubFn>("GetMainThreadClub")();
}

BOOL Post(IMainThreadClub& club, std::function<void()> body) {
  return club.PostTask(new Call([body] {
                         body();
                         return 0;
                       }),
                       TRUE, 0);
}

TEST(EngineDispatcher, AMillionCallsRunOnceAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 250'000;
  IMainThreadClub& club = Club();
  EngineDialog dialog("<Button id='1' rect='10,10,80,30'/>");
  dialog.Open();
  constexpr POINT kOnButton{50, 25};
  MovePointer(dialog, kOnButton);

  static int next[kThreads];
  static int total;
  static int outOfOrder;
  // In one block, because the tests' checked heap is slow.
  struct Numbered final : ISimpleBindEx {
    int Invoke(int) override {
      outOfOrder += next[thread]++ != number;
      return ++total;
    }
    void Destroy() override { ++destroyed; }
    int thread = 0, number = 0, destroyed = 0;
  };
  std::vector<Numbered> calls(kThreads * kEach);
  std::vector<UniqueHandle> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.push_back(StartThread([&, thread] {
      for (int number = 0; number < kEach; ++number) {
        Numbered& call = calls[thread * kEach + number];
        call.thread = thread;
        call.number = number;
        club.PostTask(&call, TRUE, 0);
      }
    }));
  }
  // The window answers while the calls flow, not after them.
  int ranBeforeTheClick = -1;
  dialog.onEvent = [&](UINT message, int, LPARAM) {
    if (message == WM_COMMAND) ranBeforeTheClick = total;
  };
  ASSERT_TRUE(WaitUntil([&] { return total > 0; }));
  ClickAt(dialog, kOnButton);
  EXPECT_TRUE(WaitUntil([&] { return total >= kThreads * kEach; }, 3 * kPatienceMs));
  EXPECT_GT(ranBeforeTheClick, 0);
  EXPECT_LT(ranBeforeTheClick, kThreads * kEach);
  for (const UniqueHandle& thread : threads) {
    WaitForSingleObject(thread.get(), INFINITE);
  }
  EXPECT_EQ(total, kThreads * kEach);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(dialog.TakeEvents(), "click 1");
  EXPECT_EQ(std::ranges::count(calls, 1, &Numbered::destroyed), total);
}

TEST(EngineDispatcher, AnEndlessStreamStarvesNeitherInputNorPaintingNorTimers) {
  IMainThreadClub& club = Club();
  EngineDialog dialog("<Button id='1' rect='10,10,80,30'/><Panel id='2' fill='#FF0000'/>");
  dialog.Open();
  SetElementVisible(dialog.Find(2), FALSE);
  MovePointer(dialog, {50, 25});

  bool clicked = false;
  bool ticked = false;
  dialog.onEvent = [&](UINT message, int, LPARAM) { clicked |= message == WM_COMMAND; };
  const UINT timer = club.SetTimer(
      50, &ticked, 0, 0,
      [](UINT, UINT_PTR, void* flag, UINT_PTR, UINT_PTR) { *static_cast<bool*>(flag) = true; });
  const DWORD start = GetTickCount();
  std::optional<bool> served;
  std::function<void()> again = [&] {
    const bool all = clicked && ticked && !GetUpdateRect(dialog, nullptr, FALSE);
    if (all || GetTickCount() - start > kPatienceMs / 4) {
      served = all;
    } else {
      Post(club, again);
    }
  };
  Post(club, again);
  InvalidateRect(dialog, nullptr, FALSE);
  mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return served.has_value(); }));
  EXPECT_TRUE(*served);
  club.KillTimer(timer);
}

TEST(EngineDispatcher, CallsRunInsideAModalLoopThatAnEarlierOneEntered) {
  IMainThreadClub& club = Club();
  std::string order;
  Post(club, [&] {
    order += "open ";
    EXPECT_TRUE(WaitUntil([&] { return order.ends_with("second "); }, kPatienceMs / 4));
    order += "close";
  });
  Post(club, [&] { order += "second "; });
  EXPECT_TRUE(WaitUntil([&] { return order.ends_with("close"); }));
  EXPECT_EQ(order, "open second close");
}

TEST(EngineDispatcher, ShuttingDownReleasesSendersAndDropsCalls) {
  IMainThreadClub& club = Club();
  Call call([] { return static_cast<int>(GetCurrentThreadId()); });
  std::atomic<int> result = -1;
  const auto send = [&] { return StartThread([&] { result = club.SendTask(&call, 0); }); };
  send();
  ASSERT_TRUE(WaitUntil([&] { return result != -1; }));
  EXPECT_EQ(result, static_cast<int>(GetCurrentThreadId()));

  // The sender is waiting once its call has woken this thread.
  PumpPendingMessages();
  const UniqueHandle sender = send();
  MsgWaitForMultipleObjects(0, nullptr, FALSE, kPatienceMs, QS_POSTMESSAGE);
  Post(club, [] { ADD_FAILURE() << "queued before the end"; });
  GetEngineExport<UninitMainThreadClubFn>("UninitMainThreadClub")();
  ASSERT_EQ(WaitForSingleObject(sender.get(), kPatienceMs), WAIT_OBJECT_0);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(Post(club, [] { ADD_FAILURE() << "posted after the end"; }));
  PumpPendingMessages();
  EXPECT_EQ(Call::s_live, 1);
  club.Init();
}

}  // namespace
