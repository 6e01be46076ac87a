#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

// Makes this program call `substitute` in place of a system function until the end of the scope,
// for the failures that cannot be staged otherwise: a full disk, a bad sector.
template <class Function>
class ScopedImport {
 public:
  // For the substitute to call: a call by the function's name would come back to it.
  static inline Function* real = nullptr;

  ScopedImport(Function* original, Function* substitute) {
    real = original;
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const std::span slots(reinterpret_cast<Function**>(base + table.VirtualAddress),
                          table.Size / sizeof original);

    const auto slot = std::ranges::find(slots, original);
    EXPECT_NE(slot, slots.end()) << "the program does not import that function";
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
