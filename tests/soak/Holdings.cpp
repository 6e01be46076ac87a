#include "tests/soak/Holdings.h"

#include <windows.h>

#include <malloc.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <ranges>
#include <span>
#include <tuple>
#include <vector>

#include "platform/window/Handles.h"
#include "platform/window/String.h"
#include "tests/soak/Backtrace.h"
#include "tests/support/HeapCheck.h"

namespace {

using QueryObject = NTSTATUS NTAPI(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);

// As a UNICODE_STRING at the start of the buffer, in UTF-8; empty when it cannot be read.
std::string QueryText(QueryObject* query, HANDLE handle, OBJECT_INFORMATION_CLASS what) {
  alignas(8) char buffer[2048];
  if (query(handle, what, buffer, sizeof buffer, nullptr) < 0) return {};
  const auto& text = *reinterpret_cast<const UNICODE_STRING*>(buffer);
  if (!text.Buffer) return {};
  return ToUtf8(CString(text.Buffer, text.Length / sizeof(wchar_t))).c_str();
}

// Never destroyed: a census may be kept until the process ends.
HANDLE GetOffHeap() {
  static const HANDLE heap = HeapCreate(0, 0, 0);
  return heap;
}

// Those that grew most first, by what each of the kind weighs.
template <class Census>
std::string DescribeGrowthOf(const Census& before, const Census& after, size_t most, auto name,
                             auto weight) {
  std::vector<std::tuple<size_t, int, std::string>> grown;
  for (const auto& [kind, count] : after) {
    const auto found = before.find(kind);
    const int more = count - (found == before.end() ? 0 : found->second);
    if (more > 0) grown.emplace_back(more * weight(kind), more, name(kind));
  }
  std::ranges::sort(grown, std::greater());
  std::string text;
  for (const auto& [weighs, more, kind] : grown | std::views::take(most))
    text += (text.empty() ? "" : ", ") + kind + " +" + std::to_string(more);
  return text.empty() ? "nothing" : text;
}

// A large block of the C runtime's heap and the return addresses of the calls that allocated it.
struct LargeBlock {
  const void* data = nullptr;
  size_t size = 0;
  std::array<void*, 32> frames{};
};

// Written by every thread that allocates: a fixed table, since nothing here may allocate, with a
// slot for each address, which holds the latest block allocated there. A block still held keeps
// its record unless a later one at another address of the same slot took it: a ring of the latest
// allocations lost those of a size allocated often long before the end.
struct LargeBlocks {
  size_t leastBytes = 0;
  size_t alsoBytes = 0;
  bool recording = false;
  std::array<LargeBlock, 1 << 16> blocks;

  bool IsRecorded(size_t bytes) const {
    return bytes >= leastBytes || (alsoBytes != 0 && bytes == alsoBytes);
  }
  // The runtime's blocks lie 8 bytes apart at the least.
  LargeBlock& SlotOf(const void* data) {
    return blocks[(reinterpret_cast<UINT_PTR>(data) >> 3) % blocks.size()];
  }
};

LargeBlocks& GetLargeBlocks() {
  static auto* const blocks = new (AllocateOffHeap(sizeof(LargeBlocks))) LargeBlocks;
  return *blocks;
}

#if defined(__i386__)

// Code built without frame pointers leaves no chain to follow, so the words on the stack that
// point into code stand in for the calls; some of them are stale.
[[gnu::noinline]] void CaptureCalls(std::span<void*> frames) {
  constexpr size_t kMostWords = 8192;
  void* const* word = reinterpret_cast<void* const*>(__builtin_frame_address(0));
  const auto* end = static_cast<void* const*>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
  size_t found = 0;
  for (size_t looked = 0; word < end && looked < kMostWords && found < frames.size();
       ++word, ++looked) {
    if (reinterpret_cast<UINT_PTR>(*word) >= 0x10000 && IsCode(*word)) frames[found++] = *word;
  }
}

#else

[[gnu::noinline]] void CaptureCalls(std::span<void*> frames) {
  RtlCaptureStackBackTrace(2, frames.size(), frames.data(), nullptr);
}

#endif

void* WINAPI AllocateRecording(HANDLE heap, DWORD flags, SIZE_T bytes) {
  void* const block = HeapAlloc(heap, flags, bytes);
  LargeBlocks& large = GetLargeBlocks();
  if (block && large.IsRecorded(bytes)) {
    LargeBlock& entry = large.SlotOf(block);
    entry = {block, bytes, {}};
    CaptureCalls(entry.frames);
  }
  return block;
}

std::string DescribeBitmap(HGDIOBJ bitmap) {
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info)) return {};
  return std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight) + "x" +
         std::to_string(info.bmBitsPixel);
}

std::string DescribeColour(COLORREF colour) {
  char text[8];
  snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
           GetBValue(colour));
  return text;
}

// The kind and, where the system tells, what sets one object of the kind apart from another.
std::string DescribeGdiObject(HGDIOBJ object, DWORD type) {
  switch (type) {
    case OBJ_FONT: {
      LOGFONTW font{};
      if (!GetObjectW(object, sizeof font, &font)) return "Font";
      return "Font " + std::string(ToUtf8(font.lfFaceName).c_str()) + " " +
             std::to_string(font.lfHeight) + " " + std::to_string(font.lfWeight);
    }
    case OBJ_BITMAP:
      return "Bitmap " + DescribeBitmap(object);
    case OBJ_BRUSH: {
      LOGBRUSH brush{};
      if (!GetObjectW(object, sizeof brush, &brush)) return "Brush";
      return brush.lbStyle == BS_SOLID ? "Brush " + DescribeColour(brush.lbColor)
                                       : "Brush of style " + std::to_string(brush.lbStyle);
    }
    case OBJ_PEN: {
      LOGPEN pen{};
      if (!GetObjectW(object, sizeof pen, &pen)) return "Pen";
      return "Pen " + std::to_string(pen.lopnWidth.x) + " " + DescribeColour(pen.lopnColor);
    }
    case OBJ_REGION:
      // Not by its shape: the system reshapes the same regions as windows move and paint.
      return "Region";
    case OBJ_MEMDC:
      return "Memory DC with a bitmap " +
             DescribeBitmap(GetCurrentObject(static_cast<HDC>(object), OBJ_BITMAP));
    case OBJ_DC: {
      wchar_t name[64] = L"";
      const HWND window = WindowFromDC(static_cast<HDC>(object));
      if (window) GetClassNameW(window, name, 64);
      return window ? "DC of " + std::string(ToUtf8(name).c_str()) : "DC of no window";
    }
    default:
      return "GDI object of type " + std::to_string(type);
  }
}

}  // namespace

Holdings CountGdiObjectsByKind() {
  Holdings kinds;
  for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
    const auto object = reinterpret_cast<HGDIOBJ>(index);
    if (const DWORD type = GetObjectType(object)) ++kinds[DescribeGdiObject(object, type)];
  }
  return kinds;
}

void RecordLargeHeapBlocks(size_t leastBytes, size_t alsoBytes) {
  GetLargeBlocks().leastBytes = leastBytes;
  GetLargeBlocks().alsoBytes = alsoBytes;
  // The runtime's slot of the system's allocation.
  static const bool patched = [] {
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(L"msvcrt.dll"));
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const std::span slots(reinterpret_cast<decltype(&HeapAlloc)*>(base + table.VirtualAddress),
                          table.Size / sizeof(void*));
    int count = 0;
    for (auto& slot : slots) {
      if (slot != &HeapAlloc) continue;
      DWORD protection = 0;
      VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection);
      slot = &AllocateRecording;
      ++count;
    }
    return count > 0;
  }();
  GetLargeBlocks().recording = patched;
}

std::string DescribeLargeHeapBlocks() {
  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  std::vector<std::pair<const void*, size_t>, OffHeapAllocator<std::pair<const void*, size_t>>>
      live;
  live.reserve(1 << 16);
  HeapLock(heap);
  for (PROCESS_HEAP_ENTRY entry{}; live.size() < live.capacity() && HeapWalk(heap, &entry);) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && !IsKeptAside(entry) &&
        GetLargeBlocks().IsRecorded(entry.cbData))
      live.emplace_back(entry.lpData, entry.cbData);
  }
  HeapUnlock(heap);
  LargeBlocks& large = GetLargeBlocks();
  std::string text = large.recording ? "" : "(the runtime's allocations cannot be followed)\n";
  for (const auto& [data, size] : live) {
    text += "block of " + std::to_string(size) + " bytes, allocated";
    // A block allocated before the recording began has no record.
    const LargeBlock& entry = large.SlotOf(data);
    if (entry.data != data || entry.size != size) {
      text += " where no record is left\n";
      continue;
    }
    text += " at\n";
    for (void* frame : entry.frames) {
      if (frame) text += "  " + DescribeAddress(frame) + "\n";
    }
  }
  return text;
}

Holdings CountHandlesByKind() {
  const auto query = GetExport<QueryObject>(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject");
  Holdings kinds;
  if (!query) return kinds;
  DWORD flags = 0;
  for (UINT_PTR value = 4; value < 0x2000; value += 4) {
    const auto handle = reinterpret_cast<HANDLE>(value);
    if (!GetHandleInformation(handle, &flags)) continue;
    std::string kind = QueryText(query, handle, ObjectTypeInformation);
    // A file's name can be slow to get, and says little.
    if (kind != "File") {
      const std::string name = QueryText(query, handle, ObjectNameInformation);
      if (!name.empty()) kind += " " + name;
    }
    ++kinds[kind.empty() ? "?" : kind];
  }
  return kinds;
}

int CountPickerKeys(const Holdings& kinds) {
  int count = 0;
  for (const auto& [kind, held] : kinds) {
    if (kind.starts_with("Key ") && kind.ends_with("\\ComDlg32\\LastVisitedMRU")) count += held;
  }
  return count;
}

void* AllocateOffHeap(size_t bytes) {
  void* const block = GetOffHeap() ? HeapAlloc(GetOffHeap(), 0, bytes) : nullptr;
  if (!block) throw std::bad_alloc();
  return block;
}

void FreeOffHeap(void* block) {
  HeapFree(GetOffHeap(), 0, block);
}

BlockCensus CountHeapBlocksBySize() {
  constexpr size_t kMostBlocks = 1 << 20;
  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  // Room first: nothing may be allocated on the heap while it is walked.
  std::vector<size_t, OffHeapAllocator<size_t>> sizes;
  sizes.reserve(kMostBlocks);
  HeapLock(heap);
  for (PROCESS_HEAP_ENTRY entry{}; sizes.size() < kMostBlocks && HeapWalk(heap, &entry);) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && !IsKeptAside(entry))
      sizes.push_back(entry.cbData);
  }
  HeapUnlock(heap);
  BlockCensus blocks;
  for (const size_t size : sizes)
    ++blocks[size];
  return blocks;
}

std::string DescribeGrowth(const Holdings& before, const Holdings& after, size_t most) {
  return DescribeGrowthOf(before, after, most, std::identity(), [](const auto&) { return 1; });
}

std::string DescribeGrowth(const BlockCensus& before, const BlockCensus& after, size_t most) {
  return DescribeGrowthOf(
      before, after, most, [](size_t size) { return std::to_string(size) + " bytes"; },
      std::identity());
}
