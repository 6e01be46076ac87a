// Puts a function of the test's in one slot of the table that every object of a class shares,
// until the end of the scope: for watching what the engine is asked, which it does alike whoever
// asks. The slots are those that the interfaces' own table test holds.
#pragma once

#include <windows.h>

template <class Method>
class TableSlot {
 public:
  // The class is that of `sample`, an interface pointer.
  TableSlot(void* sample, int slot, Method replacement)
      : m_slot(reinterpret_cast<Method*>(*static_cast<void***>(sample) + slot)), m_real(*m_slot) {
    DWORD protection = 0;
    VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection);
    *m_slot = replacement;
  }
  TableSlot(const TableSlot&) = delete;
  TableSlot& operator=(const TableSlot&) = delete;
  ~TableSlot() { *m_slot = m_real; }

  // What the slot held before, which the replacement calls on.
  Method Real() const { return m_real; }

 private:
  Method* const m_slot;
  const Method m_real;
};
