#pragma once

#include <vector>

#include "platform/window/Handles.h"
#include "sdk/UpdateAgent.h"

// The channel to the update agent. UI thread, but for FindRequest.
class CUpdateIpc {
 public:
  enum Request { kUnknownRequest = 0, kBeginRequest = 1, kPolicyRequest = 2 };

  static CUpdateIpc* GetInstance();

  // Connects once; until then every call tries again.
  BOOL Init();

  // Each takes effect once, and only when there is a connection.
  void SetSendResultCallback(MsgSendResultProc* callback, void* context);
  void SetReceiveCallback(MsgReceiveProc* callback, void* context);

  // TRUE when the request was queued.
  BOOL SendBeginUpdateMsg();
  BOOL SendPolicyUpdateMsg();

  Request FindRequest(UINT messageId);

 private:
  BOOL SendMsg(UINT type, const char* body, UINT length, USHORT agentId,
               std::vector<UINT>& requestIds);
  BOOL SendRequest(UINT type, std::vector<UINT>& requestIds);

  IMsgClient* m_pClient = nullptr;  // Registered; never released.
  bool m_bSendResultCallbackSet = false;
  bool m_bReceiveCallbackSet = false;
  CCriticalSection m_lock;  // Guards the two lists.
  std::vector<UINT> m_beginRequestIds;
  std::vector<UINT> m_policyRequestIds;
};
