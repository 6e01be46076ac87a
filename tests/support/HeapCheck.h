// The check of the C runtime's heap, which this program and all the libraries that it loads share.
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

// The freed blocks of `heap` that were written to after they were freed, with what was written,
// while the heap still keeps them aside: "" when there are none. Frees into it do not wait.
std::string DescribeWritesAfterFree(HANDLE heap);
