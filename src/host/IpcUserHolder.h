#pragma once

#include "sdk/IpcUser.h"

// Questions to the client agent. It has no lock: one thread at a time. The agent's object is
// never stopped or released.
class IpcUserHolder {
 public:
  static IpcUserHolder& Instance();

  // TRUE when the agent's library is ready; until then every call tries again.
  BOOL LoadIpcUser();

  // E_INVALIDARG before the load, E_FAIL when the agent has no answer. The text is terminated.
  HRESULT QueryProp(int prop, IpcReply* reply);

 private:
  IIPCUser* m_pIpcUser = nullptr;
};
