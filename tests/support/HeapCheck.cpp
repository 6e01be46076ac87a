#include "tests/support/HeapCheck.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <span>
#include <sstream>

#include "platform/window/Handles.h"
#include "tests/support/ScopedImport.h"

namespace {

// Wine's heap with its checks on, as the debugging heap of Windows does, fills a freed block with
// kFreedFill and keeps it aside for a thousand frees or so before using it again. It follows the
// data of a block in use with a short tail of kTailFill. Each block's data comes after an 8-byte
// header that ends in a mark: kInUseMark on a block in use, kKeptAsideMark on one that a free keeps
// aside. A free sets that mark first, then fills the block and only then takes the heap's lock.
constexpr DWORD kFreedFill = 0xFEEEFEEE;
constexpr BYTE kTailFill = 0xAB;
constexpr WORD kInUseMark = 0x5355;
constexpr WORD kKeptAsideMark = 0xDEAD;
constexpr DWORD kHeaderBytes = 8;
constexpr size_t kTailBytes = 2 * sizeof(void*);

struct Overwritten {
  const char* kind = "";
  const char* written = "written at";
  const void* data = nullptr;
  size_t size = 0;
  std::array<std::pair<size_t, DWORD>, 8> words{};  // Offset and value.
  size_t count = 0;
};

// Which of its checks the heap has on, which the debugging channels choose.
struct Checks {
  bool tails = false;
  bool fills = false;
};

WORD GetMark(const void* data) {
  return static_cast<const WORD*>(data)[-1];
}

std::span<const BYTE> GetTail(const PROCESS_HEAP_ENTRY& entry) {
  const size_t unused = entry.cbOverhead > kHeaderBytes ? entry.cbOverhead - kHeaderBytes : 0;
  return {static_cast<const BYTE*>(entry.lpData) + entry.cbData, std::min(unused, kTailBytes)};
}

// Of a block kept aside: its data and the unused end after it.
std::span<const DWORD> GetKeptAsideWords(const PROCESS_HEAP_ENTRY& entry) {
  return {static_cast<const DWORD*>(entry.lpData),
          (entry.cbData + entry.cbOverhead - kHeaderBytes) / sizeof(DWORD)};
}

// Learnt once from a block of the system's heap, since a tail or a fill that the heap does not
// write would otherwise look like damage everywhere.
const Checks& GetChecks() {
  static const Checks checks = [] {
    const HANDLE heap = GetProcessHeap();
    constexpr size_t kBytes = 13;
    auto* const block = static_cast<BYTE*>(HeapAlloc(heap, 0, kBytes));
    if (!block) return Checks{};
    Checks found;
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry) && entry.lpData != block) {
    }
    if (entry.lpData == block && entry.cbOverhead >= kHeaderBytes) {
      const std::span tail = GetTail(entry);
      found.tails = GetMark(block) == kInUseMark && !tail.empty() &&
                    std::ranges::all_of(tail, [](BYTE byte) { return byte == kTailFill; });
    }
    HeapUnlock(heap);
    HeapFree(heap, 0, block);
    // Still the heap's memory, whatever it did with the block.
    found.fills = GetMark(block) == kKeptAsideMark &&
                  std::ranges::all_of(std::span(reinterpret_cast<const DWORD*>(block), 2),
                                      [](DWORD word) { return word == kFreedFill; });
    return found;
  }();
  return checks;
}

// Notes where `words` differ from what they should hold; false when they do not.
template <class Word>
bool NoteDifferences(std::span<const Word> words, Word expected, size_t firstOffset,
                     Overwritten& block) {
  block.count = 0;
  bool differs = false;
  for (size_t index = 0; index < words.size(); ++index) {
    if (words[index] == expected) continue;
    differs = true;
    if (block.count < block.words.size())
      block.words[block.count++] = {firstOffset + index * sizeof(Word), words[index]};
  }
  return differs;
}

bool IsKeptAside(const PROCESS_HEAP_ENTRY& entry, const Checks& checks) {
  return checks.fills && (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) &&
         entry.cbOverhead >= kHeaderBytes && GetMark(entry.lpData) == kKeptAsideMark;
}

// Whether the entry shows damage, which `block` then tells of.
bool IsDamaged(const PROCESS_HEAP_ENTRY& entry, const Checks& checks, Overwritten& block) {
  const auto* const data = static_cast<const BYTE*>(entry.lpData);
  block = {.data = entry.lpData, .size = entry.cbData};
  if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) || entry.cbOverhead < kHeaderBytes) return false;
  if (IsKeptAside(entry, checks)) {
    block.kind = "freed block";
    return NoteDifferences(GetKeptAsideWords(entry), kFreedFill, 0, block);
  }
  if (checks.tails && GetMark(data) == kInUseMark) {
    block.kind = "block in use";
    block.written = "written past its end at";
    return NoteDifferences(GetTail(entry), kTailFill, entry.cbData, block);
  }
  return false;
}

// One look at every block of the heap. The heap is locked meanwhile, so nothing here may allocate.
// False when the blocks could not be walked to the end, which a damaged header can cause.
bool FindDamage(HANDLE heap, std::span<Overwritten> found, size_t& count) {
  const Checks& checks = GetChecks();
  count = 0;
  if (!HeapLock(heap)) return true;
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry)) {
    if (count < found.size() && IsDamaged(entry, checks, found[count])) ++count;
  }
  const bool walked = GetLastError() == ERROR_NO_MORE_ITEMS;
  HeapUnlock(heap);
  return walked;
}

std::string Describe(std::span<const Overwritten> blocks, bool walked) {
  std::ostringstream text;
  text << std::hex << std::uppercase;
  if (!walked) text << "\nthe heap's blocks cannot be walked to the end";
  for (const Overwritten& block : blocks) {
    text << "\n"
         << block.kind << " " << block.data << " of 0x" << block.size << " bytes, "
         << block.written;
    for (const auto& [offset, value] : std::span(block.words).first(block.count)) {
      text << " +0x" << offset << ": " << value;
    }
  }
  return text.str();
}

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

std::atomic<int> g_systemHeapLooksAgain = 0;

// Learnt as the program starts, since nothing may allocate while a heap is walked.
[[maybe_unused]] const Checks& g_checks = GetChecks();

}  // namespace

bool IsKeptAside(const PROCESS_HEAP_ENTRY& entry) {
  return IsKeptAside(entry, GetChecks());
}

void GuardHeapChecks() {
  FreeingLock();
  GetChecks();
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
    if (result != _HEAPOK) FindDamage(reinterpret_cast<HANDLE>(_get_heap_handle()), found, count);
  }
  written = Describe(std::span(found).first(count), true);
  return result;
}

bool CheckSystemHeap(std::string& written) {
  // Far longer than any fill takes, even of the largest block that the heap keeps aside.
  constexpr DWORD kSettlingMs = 2000;
  const HANDLE heap = GetProcessHeap();
  std::array<Overwritten, 4> found;
  size_t count = 0;
  bool walked = true;
  // A block that a free on another thread is filling is filled by a later look, and one written
  // to after its free, or past its end, stays so.
  for (const DWORD start = GetTickCount();; Sleep(1)) {
    walked = FindDamage(heap, found, count);
    if ((count == 0 && walked) || GetTickCount() - start >= kSettlingMs) break;
    ++g_systemHeapLooksAgain;
  }
  written = Describe(std::span(found).first(count), walked);
  return count == 0 && walked;
}

int CountSystemHeapLooksAgain() {
  return g_systemHeapLooksAgain;
}
