/*
 * Takes stock by probing: it tries the possible handle values of a fixed range one by one and
 * walks a heap block by block.
 */
#include "tests/support/Stock.h"

#include <windows.h>

#include <malloc.h>

#include "tests/support/HeapCheck.h"

int CountKernelHandles() {
  int count = 0;
  DWORD flags = 0;
  // Kernel handle values are multiples of 4; those from 4 to 0x1FFC are tried.
  for (UINT_PTR value = 4; value < 0x2000; value += 4) {
    count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
  }
  return count;
}

int CountGdiObjects() {
  int count = 0;
  for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
    count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
  }
  return count;
}

namespace {

size_t CountBusyBytes(HANDLE heap) {
  size_t bytes = 0;
  // Other threads must not change the heap between two steps of the walk.
  HeapLock(heap);
  for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
    // Blocks kept aside are left out although the walk reports them as busy.
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && !IsKeptAside(entry)) bytes += entry.cbData;
  }
  HeapUnlock(heap);
  return bytes;
}

}  // namespace

size_t CountHeapBytes() {
  return CountBusyBytes(reinterpret_cast<HANDLE>(_get_heap_handle()));
}

size_t CountSystemHeapBytes() {
  return CountBusyBytes(GetProcessHeap());
}
