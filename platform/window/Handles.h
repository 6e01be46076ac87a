// Move-only owners for the system's resources.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

template <auto Close>
struct Closer {
  template <class Handle>
  void operator()(Handle handle) const {
    Close(handle);
  }
};

template <class Handle, auto Close>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<Close>>;

using UniqueHandle = Unique<HANDLE, &CloseHandle>;
using UniqueModule = Unique<HMODULE, &FreeLibrary>;
using UniqueKey = Unique<HKEY, &RegCloseKey>;
using UniqueView = Unique<void*, &UnmapViewOfFile>;
using UniqueMemoryDC = Unique<HDC, &DeleteDC>;
template <class GdiHandle>
using UniqueGdi = Unique<GdiHandle, &DeleteObject>;

// For the functions that fail with INVALID_HANDLE_VALUE instead of null.
inline UniqueHandle AdoptHandle(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline UniqueHandle CreateManualResetEvent() {
  return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

inline UniqueHandle CreateAutoResetEvent() {
  return UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

// The export as a pointer to `Function`; null without the module or the export.
template <class Function>
Function* GetExport(HMODULE module, const char* name) {
  const FARPROC address = module ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
}

// Runs an action when the scope ends, however it ends.
template <class Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : m_action(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { m_action(); }

 private:
  Action m_action;
};

// A recursive lock, for std::scoped_lock.
class CCriticalSection {
 public:
  CCriticalSection() { InitializeCriticalSection(&m_section); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  ~CCriticalSection() { DeleteCriticalSection(&m_section); }

  void lock() { EnterCriticalSection(&m_section); }
  void unlock() { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};
