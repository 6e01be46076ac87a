#include "tests/support/HeapCheck.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <sstream>

#include "platform/window/Handles.h"
#include "tests/support/ScopedImport.h"

namespace {

// What a freed block holds while the heap keeps it aside before using it again: Wine's heap with
// its checks on does so, as the debugging heap of Windows does.
constexpr DWORD kFreedFill = 0xFEEEFEEE;

struct Overwritten {
  const void* data = nullptr;
  size_t size = 0;
  std::array<std::pair<size_t, DWORD>, 8> words{};  // Offset and value.
  size_t count = 0;
};

// Held by every free and reallocation of the runtime, and by the check. Never destroyed: the
// runtime frees blocks until the very end of the process.
CCriticalSection& FreeingLock() {
  static auto* const lock = new CCriticalSection;
  return *lock;
}

// The runtime's, in place of the system's. Called on any thread; the program's own calls of the
// system's functions, these included, are not redirected.
BOOL WINAPI FreeUnlessChecked(HANDLE heap, DWORD flags, void* block) {
  const std::scoped_lock freeing(FreeingLock());
  return HeapFree(heap, flags, block);
}

void* WINAPI ReAllocUnlessChecked(HANDLE heap, DWORD flags, void* block, SIZE_T size) {
  const std::scoped_lock freeing(FreeingLock());
  return HeapReAlloc(heap, flags, block, size);
}

// The words of a block that the heap keeps aside after its free, which it fills with kFreedFill,
// the unused end of the block too; empty for any other block. Wine's heap puts an 8-byte header
// before each block's data, and marks the header of one that it keeps aside in its last word. Other
// blocks may hold the fill as well: those that the system copied from freed memory, say.
std::span<const DWORD> GetKeptAside(const PROCESS_HEAP_ENTRY& entry) {
  constexpr WORD kKeptAsideMark = 0xDEAD;
  constexpr DWORD kHeaderBytes = 8;
  if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) || entry.cbOverhead < kHeaderBytes ||
      static_cast<const WORD*>(entry.lpData)[-1] != kKeptAsideMark) {
    return {};
  }
  return {static_cast<const DWORD*>(entry.lpData),
          (entry.cbData + entry.cbOverhead - kHeaderBytes) / sizeof(DWORD)};
}

// The blocks that the heap keeps aside and that were written to after they were freed, or are
// still being filled by a free on another thread. The heap is locked meanwhile, so nothing here may
// allocate.
size_t FindWritesAfterFree(HANDLE heap, std::span<Overwritten> found) {
  if (!HeapLock(heap)) return 0;
  size_t count = 0;
  PROCESS_HEAP_ENTRY entry{};
  while (count < found.size() && HeapWalk(heap, &entry)) {
    const std::span words = GetKeptAside(entry);
    if (std::ranges::all_of(words, [](DWORD word) { return word == kFreedFill; })) continue;

    Overwritten& block = found[count++];
    block = {entry.lpData, entry.cbData};
    for (size_t index = 0; index < words.size() && block.count < block.words.size(); ++index) {
      if (words[index] != kFreedFill)
        block.words[block.count++] = {index * sizeof(DWORD), words[index]};
    }
  }
  HeapUnlock(heap);
  return count;
}

std::string Describe(std::span<const Overwritten> blocks) {
  std::ostringstream text;
  text << std::hex << std::uppercase;
  for (const Overwritten& block : blocks) {
    text << "\nfreed block " << block.data << " of 0x" << block.size << " bytes, written at";
    for (const auto& [offset, value] : std::span(block.words).first(block.count)) {
      text << " +0x" << offset << ": " << value;
    }
  }
  return text.str();
}

// Every other thread of this process, stopped until the end of the scope, and those that start
// meanwhile. Nothing here allocates once a thread is stopped: it may hold the lock of a heap.
class OtherThreadsStopped {
 public:
  OtherThreadsStopped() {
    size_t before = 0;
    do {
      before = m_count;
      StopThoseNotYetStopped();
    } while (m_count != before && m_count < m_threads.size());
  }
  OtherThreadsStopped(const OtherThreadsStopped&) = delete;
  OtherThreadsStopped& operator=(const OtherThreadsStopped&) = delete;
  ~OtherThreadsStopped() {
    for (const Stopped& thread : std::span(m_threads).first(m_count)) {
      ResumeThread(thread.handle.get());
    }
  }

 private:
  struct Stopped {
    DWORD id = 0;
    UniqueHandle handle;
  };

  void StopThoseNotYetStopped() {
    // Far quicker than a snapshot of the system's threads, which the check would take each time.
    using GetNextThreadFunction =
        NTSTATUS NTAPI(HANDLE process, HANDLE thread, ACCESS_MASK, ULONG, ULONG, HANDLE * next);
    static auto* const getNextThread =
        GetExport<GetNextThreadFunction>(GetModuleHandleW(L"ntdll.dll"), "NtGetNextThread");
    static auto* const getThreadId =
        GetExport<DWORD WINAPI(HANDLE)>(GetModuleHandleW(L"kernel32.dll"), "GetThreadId");
    constexpr ACCESS_MASK kAccess =
        THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION;

    const size_t first = m_count;
    UniqueHandle unkept;  // Until the next thread is found from it.
    HANDLE next = nullptr;
    for (HANDLE last = nullptr; m_count < m_threads.size() &&
                                getNextThread(GetCurrentProcess(), last, kAccess, 0, 0, &next) >= 0;
         last = next) {
      UniqueHandle thread(next);
      const DWORD id = getThreadId(thread.get());
      const auto stopped = std::span(m_threads).first(m_count);
      if (id != GetCurrentThreadId() &&
          std::ranges::find(stopped, id, &Stopped::id) == stopped.end() &&
          SuspendThread(thread.get()) != static_cast<DWORD>(-1)) {
        m_threads[m_count++] = {id, std::move(thread)};
      }
      unkept = std::move(thread);
    }
    // A suspension takes effect a little later, and these return once it has: all are asked first.
    for (const Stopped& thread : std::span(m_threads).subspan(first, m_count - first)) {
      CONTEXT context{};
      context.ContextFlags = CONTEXT_CONTROL;
      GetThreadContext(thread.handle.get(), &context);
    }
  }

  std::array<Stopped, 512> m_threads;
  size_t m_count = 0;
};

}  // namespace

void GuardHeapChecks() {
  FreeingLock();
  const HMODULE runtime = GetModuleHandleW(L"msvcrt.dll");
  static const ScopedImport free(HeapFree, FreeUnlessChecked, runtime);
  static const ScopedImport reAlloc(HeapReAlloc, ReAllocUnlessChecked, runtime);
}

int CheckHeap(std::string& written) {
  std::array<Overwritten, 4> found;
  size_t count = 0;
  int result = _HEAPOK;
  {
    // Those under way end first, and the others wait.
    const std::scoped_lock noFrees(FreeingLock());
    result = _heapchk();
    if (result != _HEAPOK)
      count = FindWritesAfterFree(reinterpret_cast<HANDLE>(_get_heap_handle()), found);
  }
  written = Describe(std::span(found).first(count));
  return result;
}

bool CheckSystemHeap(std::string& written) {
  constexpr DWORD kSettlingMs = 2000;
  const HANDLE heap = GetProcessHeap();
  std::array<Overwritten, 4> found;
  size_t count = 0;
  BOOL valid = FALSE;
  for (const DWORD start = GetTickCount();; Sleep(1)) {
    const bool last = GetTickCount() - start >= kSettlingMs;
    // Those that hold the heap end first; the others may be about to free.
    HeapLock(heap);
    {
      const OtherThreadsStopped stopped;
      // A block being filled by a free that was stopped halfway is filled by the next look, and
      // a block written after its free stays written.
      count = FindWritesAfterFree(heap, found);
      if (count == 0 || last) valid = HeapValidate(heap, 0, nullptr);
    }
    HeapUnlock(heap);
    if (count == 0 || last) break;
  }
  written = Describe(std::span(found).first(count));
  return valid && count == 0;
}
