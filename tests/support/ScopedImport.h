#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

// Makes this program, or one of the modules that it has loaded, call `substitute` in place of a
// system function until the end of the scope, for what cannot be staged otherwise: a full disk, a
// bad sector, a thread held at the point that loses a race.
template <class Function>
class ScopedImport {
 public:
  // For the substitute to call: a call by the function's name would come back to it.
  static inline Function* real = nullptr;

  ScopedImport(Function* original, Function* substitute,
               HMODULE module = GetModuleHandleW(nullptr)) {
    real = original;
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const std::span slots(reinterpret_cast<Function**>(base + table.VirtualAddress),
                          table.Size / sizeof original);

    const auto slot = std::ranges::find(slots, original);
    EXPECT_NE(slot, slots.end()) << "the module does not import that function";
    if (slot == slots.end()) return;
    m_slot = &*slot;
    DWORD protection = 0;
    VirtualProtect(m_slot, sizeof original, PAGE_READWRITE, &protection);
    *m_slot = substitute;
  }
  ScopedImport(const ScopedImport&) = delete;
  ScopedImport& operator=(const ScopedImport&) = delete;
  ~ScopedImport() {
    if (m_slot) *m_slot = real;
  }

 private:
  Function** m_slot = nullptr;
};
