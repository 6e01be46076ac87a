// MinGW's thread library imports GetTickCount64, which Windows XP lacks. Defining the import's
// symbol here keeps it out of the import table of every binary.
#include <windows.h>

#ifndef _WIN64

namespace {

// The thread library only measures short intervals with it.
ULONGLONG WINAPI TickCount64() {
  return GetTickCount();
}

}  // namespace

auto g_pfnGetTickCount64 asm("__imp__GetTickCount64@0") = &TickCount64;

#endif
