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

// What _heapchk answers. With damage, `written` tells of the freed blocks that were written to,
// with what was written, which tells of the writer: a count, a flag, a pointer into some object.
int CheckHeap(std::string& written);

// Whether the system's heap is whole, with `written` as above. The system's own code frees into
// it on any thread, and no lock could make all of those wait: the check stops every other thread
// of the process meanwhile, at a moment when none of them is in the middle of a free.
bool CheckSystemHeap(std::string& written);
