#pragma once

#include <string_view>

#include "sdk/IpcUser.h"
#include "tests/support/ScopedImport.h"

// An agent object of the test's own, for what the client agent's stand-in cannot stage. It counts
// no references: it lives as long as the program. Its answers are the test's.
struct FakeAgent : IIPCUser {
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Start() override { return S_OK; }
  STDMETHODIMP SetOption(int, const void*, int) override { return S_OK; }
};

// Until the end of the scope, the agent's library makes its objects with `create`.
template <CreateIPCUserFn* create>
class ScopedAgentFactory {
 private:
  static FARPROC WINAPI Offer(HMODULE module, const char* name) {
    if (HIWORD(name) && std::string_view(name) == "CreateIPCUser") {
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(create));
    }
    return ScopedImport<decltype(Offer)>::real(module, name);
  }

  ScopedImport<decltype(Offer)> m_offer{GetProcAddress, Offer};
};
