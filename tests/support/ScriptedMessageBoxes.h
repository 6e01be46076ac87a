#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ui/engine/Plexa.h"

// Takes the place of the engine's message boxes for a scope: keeps their texts and answers at once.
class ScriptedMessageBoxes final : public IPlexaUIProxy, public IPlexaMessageBox {
 public:
  ScriptedMessageBoxes() : m_pReal(std::exchange(g_pPlexaUIProxy, this)) {}
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;
  ~ScriptedMessageBoxes() { g_pPlexaUIProxy = m_pReal; }

  // The texts shown since the last call.
  std::vector<CString> Take() { return std::exchange(m_texts, {}); }

  bool agree = true;                // Yes or OK; else No or Cancel.
  std::function<void()> whileOpen;  // Runs once, within the next box.
  UINT lastFlags = 0;               // Those of the last box.

 private:
  STDMETHODIMP_(int)
  Show(HWND, const wchar_t* text, const wchar_t*, UINT flags, int, int, int) override {
    m_texts.emplace_back(text);
    lastFlags = flags;
    if (whileOpen) std::exchange(whileOpen, nullptr)();
    if ((flags & MB_TYPEMASK) == MB_YESNO) return agree ? IDYES : IDNO;
    return agree ? IDOK : IDCANCEL;
  }

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP_(BOOL) Init(IplexaRoot* root) override { return m_pReal->Init(root); }
  STDMETHODIMP_(BOOL) GetThemesFolder(wchar_t* out, int size) override {
    return m_pReal->GetThemesFolder(out, size);
  }
  STDMETHODIMP_(BOOL) GetThemeName(wchar_t* out, int size) override {
    return m_pReal->GetThemeName(out, size);
  }
  STDMETHODIMP_(BOOL) SelectSkin(int index) override { return m_pReal->SelectSkin(index); }
  STDMETHODIMP_(BOOL) GetUiRoot(wchar_t* out, int size) override {
    return m_pReal->GetUiRoot(out, size);
  }
  STDMETHODIMP_(IPlexaMessageBox*) GetMessageBox() override { return this; }

  IPlexaUIProxy* const m_pReal;
  std::vector<CString> m_texts;
};
