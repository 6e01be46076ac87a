// The checks of the heaps: the C runtime's, which every test program makes after each test, and
// the system's, which the soak makes after each step.
#include "tests/support/HeapCheck.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <vector>

#include "platform/window/Thread.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Stock.h"
#include "tests/support/Test.h"

namespace {

constexpr DWORD kFreedFill = 0xFEEEFEEE;

// A heap, how this program allocates from it, and its check.
struct Heap {
  const char* name;
  HANDLE (*get)();
  void* (*allocate)(size_t bytes);
  void (*free)(void* block);
  bool (*check)(std::string& written);
  size_t (*countBytesInUse)();
};

const Heap kHeaps[] = {
    {"Runtime", [] { return reinterpret_cast<HANDLE>(_get_heap_handle()); }, malloc, free,
     [](std::string& written) { return CheckHeap(written) == _HEAPOK; }, CountHeapBytes},
    {"System", [] { return GetProcessHeap(); },
     [](size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); },
     [](void* block) { HeapFree(GetProcessHeap(), 0, block); }, CheckSystemHeap,
     CountSystemHeapBytes},
};

void PrintTo(const Heap& heap, std::ostream* out) {
  *out << heap.name;
}

class HeapCheck : public testing::TestWithParam<Heap> {};

INSTANTIATE_TEST_SUITE_P(, HeapCheck, testing::ValuesIn(kHeaps),
                         [](const auto& heap) { return std::string(heap.param.name); });

// Frees one block after another, and can be stopped while the heap fills one as freed.
class FreeingThread {
 public:
  explicit FreeingThread(const Heap& heap)
      : m_heap(heap), m_hThread(StartThread([this] { Run(); })) {}
  FreeingThread(const FreeingThread&) = delete;
  FreeingThread& operator=(const FreeingThread&) = delete;
  ~FreeingThread() {
    m_stop = true;
    SetEvent(m_hNext.get());
    ResumeThread(m_hThread.get());
    WaitForSingleObject(m_hThread.get(), INFINITE);
  }

  // False when it never caught the thread in time.
  bool StopWhileFilling() {
    for (int attempt = 0; attempt < kAttempts; ++attempt, SetEvent(m_hNext.get())) {
      const DWORD* block = nullptr;
      while (!(block = m_block.exchange(nullptr)))
        YieldProcessor();
      while (block[0] != kFreedFill)
        YieldProcessor();
      SuspendThread(m_hThread.get());
      CONTEXT context{};
      context.ContextFlags = CONTEXT_CONTROL;
      GetThreadContext(m_hThread.get(), &context);  // Returns once the thread has really stopped.
      if (block[kWords - 1] != kFreedFill) return true;
      ResumeThread(m_hThread.get());
    }
    return false;
  }

  void Resume() { ResumeThread(m_hThread.get()); }

 private:
  static constexpr int kAttempts = 100;

  // As large as a block may be that the heap does not place apart, so that its fill takes long.
  static constexpr size_t kWords = 480 * 1024 / sizeof(DWORD);

  void Run() {
    while (!m_stop) {
      auto* const block = static_cast<DWORD*>(m_heap.allocate(kWords * sizeof(DWORD)));
      std::fill_n(block, kWords, 1);
      m_block = block;
      m_heap.free(block);
      WaitForSingleObject(m_hNext.get(), INFINITE);
    }
  }

  const Heap& m_heap;
  std::atomic<const DWORD*> m_block = nullptr;
  std::atomic<bool> m_stop = false;
  UniqueHandle m_hNext = CreateAutoResetEvent();
  UniqueHandle m_hThread;
};

// A check made while another thread is in the middle of a free waits for its end. Else the heap
// would show it a block that it has marked freed but not yet filled as such, which looks exactly
// like a write after free.
TEST_P(HeapCheck, WaitsForAFreeThatAnotherThreadIsInTheMiddleOf) {
  std::atomic<bool> whole = false;
  std::string written;
  const UniqueHandle go = CreateManualResetEvent();
  // Started before the other thread is stopped: from then on this one may free nothing, since
  // that would wait as well.
  const UniqueHandle checking = StartThread([&] {
    WaitForSingleObject(go.get(), INFINITE);
    whole = GetParam().check(written);
  });
  FreeingThread freeing(GetParam());
  const bool stopped = freeing.StopWhileFilling();
  SetEvent(go.get());
  if (stopped) {
    EXPECT_EQ(WaitForSingleObject(checking.get(), 500), WAIT_TIMEOUT) << "the check did not wait";
    freeing.Resume();
  }
  WaitForSingleObject(checking.get(), INFINITE);
  EXPECT_TRUE(stopped) << "the thread was never stopped in the middle of a free";
  EXPECT_TRUE(whole) << written;
}

// Small blocks freed and reallocated on other threads as fast as they go, and a large one freed
// as each check starts, so that the check meets its slow fill: it neither takes a free under way
// for damage nor hangs.
TEST_P(HeapCheck, NeitherAlarmsNorHangsWhileOtherThreadsFreeHard) {
  constexpr int kSmallFreeingThreads = 3;
  constexpr int kChecks = 60;
  constexpr size_t kLargeBytes = 480 * 1024;
  const Heap& heap = GetParam();
  std::atomic<bool> stop = false;
  std::vector<UniqueHandle> threads;
  for (int thread = 0; thread < kSmallFreeingThreads; ++thread) {
    threads.push_back(StartThread([&, thread] {
      std::minstd_rand random(thread);
      std::array<void*, 64> blocks{};
      while (!stop) {
        void*& block = blocks[random() % blocks.size()];
        heap.free(block);
        const size_t bytes = 1 + random() % 4096;
        block = heap.allocate(bytes);
        std::fill_n(static_cast<BYTE*>(block), bytes, BYTE{1});
      }
      for (void* left : blocks)
        heap.free(left);
    }));
  }
  const UniqueHandle freeLarge = CreateAutoResetEvent();
  std::atomic<int> largeFrees = 0;
  threads.push_back(StartThread([&] {
    void* block = nullptr;
    while (WaitForSingleObject(freeLarge.get(), INFINITE) == WAIT_OBJECT_0 && !stop) {
      heap.free(block);
      ++largeFrees;
      block = heap.allocate(kLargeBytes);
      std::fill_n(static_cast<BYTE*>(block), kLargeBytes, BYTE{1});
    }
    heap.free(block);
  }));
  std::string written;
  int failures = 0;
  const UniqueHandle checking = StartThread([&] {
    for (int check = 0; check < kChecks; ++check) {
      SetEvent(freeLarge.get());
      if (!heap.check(written)) ++failures;
      // The next check after the next free, which one that follows this at once could starve.
      while (largeFrees <= check)
        SwitchToThread();
    }
  });
  EXPECT_EQ(WaitForSingleObject(checking.get(), kPatienceMs), WAIT_OBJECT_0) << "the check hung";
  stop = true;
  SetEvent(freeLarge.get());
  for (const UniqueHandle& thread : threads)
    WaitForSingleObject(thread.get(), INFINITE);
  WaitForSingleObject(checking.get(), INFINITE);
  EXPECT_EQ(failures, 0) << written;
}

// The test is run in a process of its own, which keeps the checks of the heap but does not report
// the damage that they find: that would fail this program. True in this one, which then does not.
bool DelegatedWithoutHeapErrors() {
  wchar_t channels[256] = {};
  GetEnvironmentVariableW(L"WINEDEBUG", channels, std::size(channels));
  SetEnvironmentVariableW(L"WINEDEBUG", CString(channels) + L",err-heap");
  const bool delegated = DelegatedToFreshProcess();
  SetEnvironmentVariableW(L"WINEDEBUG", channels);
  return delegated;
}

// A block in use that holds the fill is no freed block.
TEST_P(HeapCheck, FindsAndNamesAWriteIntoABlockThatWasJustFreed) {
  if (DelegatedWithoutHeapErrors()) return;

  const HANDLE heap = GetParam().get();
  auto* const inUse = static_cast<DWORD*>(HeapAlloc(heap, 0, 64));
  std::fill_n(inUse, 16, kFreedFill);
  inUse[1] = 2;
  auto* const block = static_cast<DWORD*>(HeapAlloc(heap, 0, 64));
  ASSERT_TRUE(inUse && block);
  HeapFree(heap, 0, block);

  block[3] = 0x0BADF00D;
  std::string written;
  EXPECT_FALSE(GetParam().check(written));
  EXPECT_NE(written.find(" of 0x40 bytes, written at +0xC: BADF00D"), std::string::npos) << written;
  EXPECT_EQ(written.find("freed block"), written.rfind("freed block")) << written;
  block[3] = kFreedFill;
  EXPECT_TRUE(GetParam().check(written)) << written;
  HeapFree(heap, 0, inUse);
}

// A byte past the end of a block in use.
TEST_P(HeapCheck, FindsAWritePastTheEndOfABlock) {
  if (DelegatedWithoutHeapErrors()) return;

  const HANDLE heap = GetParam().get();
  auto* const block = static_cast<BYTE*>(HeapAlloc(heap, 0, 13));
  ASSERT_TRUE(block);
  const BYTE tail = block[13];
  block[13] = 0;
  std::string written;
  EXPECT_FALSE(GetParam().check(written));
  EXPECT_NE(written.find(" of 0xD bytes, written past its end at +0xD: 0"), std::string::npos)
      << written;
  block[13] = tail;
  EXPECT_TRUE(GetParam().check(written)) << written;
  HeapFree(heap, 0, block);
}

// The blocks that the heap keeps aside after their frees, to find writes to them, are nobody's.
TEST_P(HeapCheck, CountsNoFreedBlockAmongTheBytesInUse) {
  constexpr size_t kBytes = 4000;
  std::vector<void*> blocks(200);
  const size_t before = GetParam().countBytesInUse();
  for (void*& block : blocks)
    block = GetParam().allocate(kBytes);
  EXPECT_GE(GetParam().countBytesInUse(), before + blocks.size() * kBytes);
  for (void* block : blocks)
    GetParam().free(block);
  EXPECT_LT(GetParam().countBytesInUse(), before + 4 * kBytes);
}

std::atomic<unsigned> g_counted = 0;
std::atomic<bool> g_countedMeanwhile = false;

// Waits, at its first call, for the count to go on: the heap is locked then.
BOOL WINAPI WalkWatchingTheCount(HANDLE heap, PROCESS_HEAP_ENTRY* entry) {
  if (!entry->lpData) {
    const unsigned before = g_counted;
    for (const DWORD start = GetTickCount(); g_counted == before && GetTickCount() - start < 2000;)
      YieldProcessor();
    g_countedMeanwhile = g_counted != before;
  }
  return ScopedImport<decltype(HeapWalk)>::real(heap, entry);
}

// The system's heap cannot be checked with the other threads stopped: one stopped inside the
// system's own code could hold what the check needs, and the watchdog of the soak must go on.
TEST(SystemHeapCheck, LetsEveryOtherThreadRunWhileItLooks) {
  std::atomic<bool> stop = false;
  const UniqueHandle counting = StartThread([&] {
    while (!stop)
      ++g_counted;
  });
  ASSERT_TRUE(WaitUntil([] { return g_counted > 0; }));
  std::string written;
  {
    const ScopedImport walk(HeapWalk, WalkWatchingTheCount);
    EXPECT_TRUE(CheckSystemHeap(written)) << written;
  }
  EXPECT_TRUE(g_countedMeanwhile);
  stop = true;
  WaitForSingleObject(counting.get(), INFINITE);
}

}  // namespace
