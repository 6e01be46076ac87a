// Notes what the elements of one class are told to redraw, for what the engine does alike either
// way: whether the redraw was asked for at once.
#pragma once

#include <windows.h>

#include <vector>

#include "sdk/plexa/Elements.h"

class InvalidateSpy {
  using IplexaElement = plexasUI::IplexaElement;

 public:
  // The class is that of `sample`; every element of it is watched until the end of the scope.
  explicit InvalidateSpy(IplexaElement* sample) {
    m_slot = reinterpret_cast<Invalidate*>(*reinterpret_cast<void***>(sample) + kInvalidateSlot);
    DWORD protection = 0;
    VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection);
    s_real = *m_slot;
    *m_slot = &Note;
    calls.clear();
  }
  InvalidateSpy(const InvalidateSpy&) = delete;
  InvalidateSpy& operator=(const InvalidateSpy&) = delete;
  ~InvalidateSpy() { *m_slot = s_real; }

  // The argument of each call, in order.
  static inline std::vector<BOOL> calls;

 private:
  // Its place in the element's table, which the interface's own table test holds.
  static constexpr int kInvalidateSlot = 39;
  using Invalidate = HRESULT(STDMETHODCALLTYPE*)(IplexaElement*, BOOL);

  static HRESULT STDMETHODCALLTYPE Note(IplexaElement* self, BOOL now) {
    calls.push_back(now);
    return s_real(self, now);
  }

  static inline Invalidate s_real = nullptr;
  Invalidate* m_slot = nullptr;
};
