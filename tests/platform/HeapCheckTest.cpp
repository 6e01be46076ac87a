// The check of the C runtime's heap that every test program makes after each test.
#include "tests/support/HeapCheck.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>

#include "platform/window/Thread.h"
#include "tests/support/Test.h"

namespace {

constexpr DWORD kFreedFill = 0xFEEEFEEE;

// Frees one block after another, and can be stopped while the heap fills one as freed.
class FreeingThread {
 public:
  FreeingThread() : m_hThread(StartThread([this] { Run(); })) {}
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
      auto* const block = static_cast<DWORD*>(malloc(kWords * sizeof(DWORD)));
      std::fill_n(block, kWords, 1);
      m_block = block;
      free(block);
      WaitForSingleObject(m_hNext.get(), INFINITE);
    }
  }

  std::atomic<const DWORD*> m_block = nullptr;
  std::atomic<bool> m_stop = false;
  UniqueHandle m_hNext = CreateAutoResetEvent();
  UniqueHandle m_hThread;
};

// A check made while another thread is in the middle of a free waits for its end. Else the heap
// would show it a block that it has marked freed but not yet filled as such, which looks exactly
// like a write after free.
TEST(HeapCheck, WaitsForAFreeThatAnotherThreadIsInTheMiddleOf) {
  std::atomic<int> result = -1;
  std::string written;
  const UniqueHandle go = CreateManualResetEvent();
  // Started before the other thread is stopped: from then on this one may free nothing, since
  // that would wait as well.
  const UniqueHandle checking = StartThread([&] {
    WaitForSingleObject(go.get(), INFINITE);
    result = CheckHeap(written);
  });
  FreeingThread freeing;
  const bool stopped = freeing.StopWhileFilling();
  SetEvent(go.get());
  if (stopped) {
    EXPECT_EQ(WaitForSingleObject(checking.get(), 500), WAIT_TIMEOUT) << "the check did not wait";
    freeing.Resume();
  }
  WaitForSingleObject(checking.get(), INFINITE);
  EXPECT_TRUE(stopped) << "the thread was never stopped in the middle of a free";
  EXPECT_EQ(result, _HEAPOK) << written;
}

// In a process of its own, which keeps the checks of the heap but does not report the damage that
// they find: that would fail this program.
TEST(HeapCheck, FindsAndNamesAWriteIntoABlockThatWasJustFreed) {
  wchar_t channels[256] = {};
  GetEnvironmentVariableW(L"WINEDEBUG", channels, std::size(channels));
  SetEnvironmentVariableW(L"WINEDEBUG", CString(channels) + L",err-heap");
  const bool delegated = DelegatedToFreshProcess();
  SetEnvironmentVariableW(L"WINEDEBUG", channels);
  if (delegated) return;

  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  auto* const block = static_cast<DWORD*>(HeapAlloc(heap, 0, 64));
  ASSERT_TRUE(block);
  HeapFree(heap, 0, block);

  block[3] = 0x0BADF00D;
  std::string written;
  EXPECT_NE(CheckHeap(written), _HEAPOK);
  EXPECT_NE(written.find(" of 0x40 bytes, written at +0xC: BADF00D"), std::string::npos) << written;
  block[3] = kFreedFill;
  EXPECT_EQ(CheckHeap(written), _HEAPOK) << written;
}

}  // namespace
