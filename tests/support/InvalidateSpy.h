// Notes what the elements of one class are told to redraw, for what the engine does alike either
// way: whether the redraw was asked for at once.
#pragma once

#include <vector>

#include "sdk/plexa/Elements.h"
#include "tests/support/TableSlot.h"

class InvalidateSpy {
  using IplexaElement = plexasUI::IplexaElement;
  using Invalidate = HRESULT(STDMETHODCALLTYPE*)(IplexaElement*, BOOL);

 public:
  // The class is that of `sample`; every element of it is watched until the end of the scope.
  explicit InvalidateSpy(IplexaElement* sample) : m_slot(sample, kInvalidateSlot, &Note) {
    s_real = m_slot.Real();
    calls.clear();
  }

  // The argument of each call, in order.
  static inline std::vector<BOOL> calls;

 private:
  static constexpr int kInvalidateSlot = 39;

  static HRESULT STDMETHODCALLTYPE Note(IplexaElement* self, BOOL now) {
    calls.push_back(now);
    return s_real(self, now);
  }

  static inline Invalidate s_real = nullptr;
  TableSlot<Invalidate> m_slot;
};
