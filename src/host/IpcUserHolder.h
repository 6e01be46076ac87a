#pragma once

#include "platform/window/Handles.h"
#include "sdk/IpcUser.h"

// Questions to the client agent, from the tips window's poll thread. A window that lets its thread
// go may start another while the first is still inside the agent, so each call holds the lock
// throughout: the agent's object is made once and hears one question at a time. The object is
// never stopped or released.
class IpcUserHolder {
 public:
  static IpcUserHolder& Instance();

  // TRUE when the agent's library is ready; until then every call tries again.
  BOOL LoadIpcUser();

  // E_INVALIDARG before the load, E_FAIL when the agent has no answer. The text is terminated.
  HRESULT QueryProp(int prop, IpcReply* reply);

 private:
  CCriticalSection m_lock;
  IIPCUser* m_pIpcUser = nullptr;  // Under the lock.
};
