// Where a thread is, in a form that scripts/soak turns into files and lines: "module+0xRVA".
#pragma once

#include <windows.h>

#include <string>

// The frames from the context's instruction onwards. On x86_64 the stack is unwound; on i686,
// which keeps no unwind tables, the words on the stack that point into loaded code are listed
// after the instruction, and some of them are stale.
std::string DescribeStack(CONTEXT context);

// The same for another thread of this process, which is stopped meanwhile.
std::string DescribeThread(HANDLE thread);

// True where the address lies in memory that may be run.
bool IsCode(const void* address);

// "soak_tests.exe+0x1a2b3", or the bare address outside any module.
std::string DescribeAddress(const void* address);
