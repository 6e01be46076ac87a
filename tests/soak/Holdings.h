// What the process holds, sorted into kinds: what a leak is made of.
#pragma once

#include <cstddef>
#include <map>
#include <string>

using Holdings = std::map<std::string, int>;

// Handles by kind and, for named objects, by name.
Holdings CountHandlesByKind();

// GDI objects by kind and by what shapes them: "Font 微软雅黑 -12 400", "Bitmap 16x16x32",
// "Memory DC with a bitmap 1x1x1", "DC of MarvoltWndClass". Objects that other threads delete
// meanwhile may come out as the bare kind.
Holdings CountGdiObjectsByKind();

// The process's open registry keys of the list of folders last used in each program,
// ...\Explorer\ComDlg32\LastVisitedMRU. Under this Wine the system's open-file picker,
// GetOpenFileNameW, leaves one open each time it opens with no folder to start in while the list
// holds no entry at all, and one for each file chosen in it; PickerKeysTest shows it.
int CountPickerKeys(const Holdings& kinds);

// Memory on a heap of its own, never the C runtime's: a census of that heap, kept to compare
// with a later one, would otherwise be counted as what the heap holds, and grow with it.
void* AllocateOffHeap(size_t bytes);
void FreeOffHeap(void* block);

template <class T>
struct OffHeapAllocator {
  using value_type = T;
  OffHeapAllocator() = default;
  template <class U>
  OffHeapAllocator(const OffHeapAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateOffHeap(count * sizeof(T))); }
  void deallocate(T* block, size_t) { FreeOffHeap(block); }
  bool operator==(const OffHeapAllocator&) const = default;
};

// Block size to the blocks of that size.
using BlockCensus =
    std::map<size_t, int, std::less<>, OffHeapAllocator<std::pair<const size_t, int>>>;

// The C runtime heap's blocks in use, by size.
BlockCensus CountHeapBlocksBySize();

// "Event +3, Key \REGISTRY\... +1" or "72 bytes +2": the kinds that the second holds more of than
// the first, those that grew most first (blocks by their bytes), and at most that many of them.
std::string DescribeGrowth(const Holdings& before, const Holdings& after, size_t most = 12);
std::string DescribeGrowth(const BlockCensus& before, const BlockCensus& after, size_t most = 12);

// From now on, the C runtime's blocks of at least leastBytes, and those of exactly alsoBytes when
// it is not 0, remember the calls that allocated them, for DescribeLargeHeapBlocks. Once in a
// process.
void RecordLargeHeapBlocks(size_t leastBytes, size_t alsoBytes = 0);

// The C runtime heap's blocks in use of the sizes recorded, with the calls that allocated each,
// as "module+0xRVA" lines.
std::string DescribeLargeHeapBlocks();
