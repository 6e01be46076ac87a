// The checks of the heaps: the C runtime's, which this program and all the libraries that it loads
// share, and the system's, which holds what the system's own libraries allocate.
#pragma once

#include <windows.h>

#include <string>

// Makes the runtime's frees wait while a check runs. Once, before the program starts a thread.
//
// Wine's heap, with its checks on, marks a freed block as freed and fills it before it takes the
// heap's lock. A check on another thread could meanwhile find the freed block half filled, which
// looks exactly like a write after free.
void GuardHeapChecks();

// Whether a block that a walk of a heap finds in use is one that the heap keeps aside after its
// free, to catch a later write to it: memory that nobody holds. Never while the heap keeps none.
bool IsKeptAside(const PROCESS_HEAP_ENTRY& entry);

// What _heapchk answers. With damage, `written` tells of the freed blocks that were written to,
// with what was written, which tells of the writer: a count, a flag, a pointer into some object.
int CheckHeap(std::string& written);

// Whether the system's heap is whole, with `written` as above, and also naming the blocks in use
// that were written past their end. The system's own code frees into this heap on any thread, and
// no lock of ours can make those frees wait: a block that a free is still filling is looked at
// again until its fill has ended. Never reports through the system, which would print an error
// for a block halfway through its fill, and never stops a thread.
bool CheckSystemHeap(std::string& written);

// How many times CheckSystemHeap has looked again for a fill under way, since the start.
int CountSystemHeapLooksAgain();
