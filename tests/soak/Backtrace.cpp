/*
 * Turns a thread's registers into lines of text, one for each code address found, naming the
 * module and the offset in it. A caller hands over a captured context, or a thread whose context
 * is captured here first, and both ways end in the one Unwind built for the platform. No state is
 * kept between calls.
 */
#include "tests/soak/Backtrace.h"

#include <cstdio>

bool IsCode(const void* address) {
  MEMORY_BASIC_INFORMATION region{};
  if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT) return false;
  return region.Protect &
         (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

namespace {

constexpr int kMostFrames = 24;

#if defined(__x86_64__)

bool IsReadable(const void* address) {
  MEMORY_BASIC_INFORMATION region{};
  return VirtualQuery(address, &region, sizeof region) && region.State == MEM_COMMIT &&
         !(region.Protect & (PAGE_NOACCESS | PAGE_GUARD));
}

std::string Unwind(CONTEXT& context) {
  std::string text;
  // Unwinding past a thread's outermost frame leaves Rip at zero, which ends the walk; the limit
  // ends one that a damaged stack keeps going.
  for (int frame = 0; frame < kMostFrames && context.Rip; ++frame) {
    text += "  " + DescribeAddress(reinterpret_cast<void*>(context.Rip)) + "\n";
    DWORD64 imageBase = 0;
    const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (!function) {
      // A function without a table keeps nothing on the stack but its return address: the
      // system's calls into the kernel are such.
      const auto* top = reinterpret_cast<const void* const*>(context.Rsp);
      if (!IsReadable(top) || !IsCode(*top)) break;
      const void* returnAddress = *top;
      context.Rip = reinterpret_cast<DWORD64>(returnAddress);
      // Pops the address as a return would: Rsp 0x1000 becomes 0x1008, the caller's stack.
      context.Rsp += sizeof(void*);
      continue;
    }
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    // Rewrites the context to the caller's registers, so the next pass describes the caller.
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                     &establisher, nullptr);
  }
  return text;
}

#else

std::string Unwind(CONTEXT& context) {
  std::string text = "  " + DescribeAddress(reinterpret_cast<void*>(context.Eip)) + "\n";
  MEMORY_BASIC_INFORMATION region{};
  const auto* word = reinterpret_cast<void* const*>(context.Esp);
  if (!VirtualQuery(word, &region, sizeof region)) return text;
  // The region starts at the page that holds Esp: with Esp 0x61F8A4 and a size of 0x1000 the scan
  // ends at 0x620000, before memory of another state or protection.
  const auto* end = reinterpret_cast<void* const*>(static_cast<const char*>(region.BaseAddress) +
                                                   region.RegionSize);
  int found = 0;
  for (; word < end && found < kMostFrames; ++word) {
    if (!IsCode(*word)) continue;
    text += "  ? " + DescribeAddress(*word) + "\n";
    ++found;
  }
  return text;
}

#endif

}  // namespace

std::string DescribeAddress(const void* address) {
  HMODULE module = nullptr;
  char text[MAX_PATH + 32];
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const wchar_t*>(address), &module)) {
    snprintf(text, sizeof text, "%p", address);
    return text;
  }
  char path[MAX_PATH] = "?";
  GetModuleFileNameA(module, path, MAX_PATH);
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '\\' || *at == '/') name = at + 1;
  }
  // A module's handle is its base address: 0x401A2B in a module at 0x400000 gives +0x1a2b.
  snprintf(text, sizeof text, "%s+0x%llx", name,
           static_cast<unsigned long long>(static_cast<const char*>(address) -
                                           reinterpret_cast<const char*>(module)));
  return text;
}

// Taken by value, since unwinding overwrites it: a fault handler's own record must stay as it was.
std::string DescribeStack(CONTEXT context) {
  return Unwind(context);
}

std::string DescribeThread(HANDLE thread) {
  if (SuspendThread(thread) == static_cast<DWORD>(-1)) return "  (cannot stop the thread)\n";
  CONTEXT context{};
  context.ContextFlags = CONTEXT_FULL;
  const bool read = GetThreadContext(thread, &context);
  // Resumed before any text is built: that allocates, and would wait forever if the stopped thread
  // held the heap's lock.
  ResumeThread(thread);
  return read ? DescribeStack(context) : "  (cannot read the thread)\n";
}
