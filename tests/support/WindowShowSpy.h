// Notes how the content of every window is put on the screen: the engine's show and layout calls
// on it, in order, as "show 2" and "update".
#pragma once

#include <string>
#include <vector>

#include "sdk/plexa/Elements.h"
#include "tests/support/TableSlot.h"

class WindowShowSpy {
  using IplexaWindow = plexasUI::IplexaWindow;
  using Update = HRESULT(STDMETHODCALLTYPE*)(IplexaWindow*);
  using Show = HRESULT(STDMETHODCALLTYPE*)(IplexaWindow*, int);

 public:
  // The class is that of `sample`, the content of any window; all of it is watched until the end
  // of the scope.
  explicit WindowShowSpy(IplexaWindow* sample)
      : m_update(sample, kUpdateSlot, &NoteUpdate), m_show(sample, kShowSlot, &NoteShow) {
    s_update = m_update.Real();
    s_show = m_show.Real();
    calls.clear();
  }

  static inline std::vector<std::string> calls;

 private:
  static constexpr int kUpdateSlot = 25;
  static constexpr int kShowSlot = 26;

  static HRESULT STDMETHODCALLTYPE NoteUpdate(IplexaWindow* self) {
    calls.emplace_back("update");
    return s_update(self);
  }
  static HRESULT STDMETHODCALLTYPE NoteShow(IplexaWindow* self, int mode) {
    calls.push_back("show " + std::to_string(mode));
    return s_show(self, mode);
  }

  static inline Update s_update = nullptr;
  static inline Show s_show = nullptr;
  TableSlot<Update> m_update;
  TableSlot<Show> m_show;
};
