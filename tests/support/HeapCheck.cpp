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

// The freed blocks that were written to after they were freed. The heap is locked meanwhile, so
// nothing here may allocate.
size_t FindWritesAfterFree(HANDLE heap, std::span<Overwritten> found) {
  if (!HeapLock(heap)) return 0;
  size_t count = 0;
  PROCESS_HEAP_ENTRY entry{};
  while (count < found.size() && HeapWalk(heap, &entry)) {
    if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
    const std::span words(static_cast<const DWORD*>(entry.lpData), entry.cbData / sizeof(DWORD));
    const auto filled = static_cast<size_t>(std::ranges::count(words, kFreedFill));
    // A block in use that happens to hold the fill is not mostly made of it.
    if (filled == words.size() || filled * 2 < words.size()) continue;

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

}  // namespace

std::string DescribeWritesAfterFree(HANDLE heap) {
  std::array<Overwritten, 4> found;
  return Describe(std::span(found).first(FindWritesAfterFree(heap, found)));
}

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
