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

// A window's device context, given back to that window; a null window is the screen's. Null when
// the window has none.
class CClientDC {
 public:
  explicit CClientDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;
  ~CClientDC() {
    if (m_dc) ReleaseDC(m_window, m_dc);
  }

  HDC get() const { return m_dc; }
  explicit operator bool() const { return m_dc != nullptr; }

 private:
  HWND m_window;
  HDC m_dc;
};

// Keeps an object selected into a device context until the scope ends, then puts back the one it
// replaced. A null object selects nothing. The object must outlive the selection.
class [[nodiscard]] CSelectedObject {
 public:
  CSelectedObject(HDC dc, HGDIOBJ object)
      : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
  CSelectedObject(const CSelectedObject&) = delete;
  CSelectedObject& operator=(const CSelectedObject&) = delete;
  ~CSelectedObject() {
    if (m_previous) SelectObject(m_dc, m_previous);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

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
