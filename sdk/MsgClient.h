// IPCClient.dll: the client's local message bus.
#pragma once

#include "sdk/Sdk.h"

struct MsgTarget {
  UINT32 reserved = 0;
  UINT32 kind = 7;
  UINT32 endpoint;
};

// A received message; valid during the callback only.
struct UpdateAgentMsg {
  UINT32 reserved0;
  UINT32 type;
  UINT32 reserved8[2];
  UINT32 length;
  UINT32 reserved20;
  char body[1];  // `length` bytes, which need not end with a zero.
};

constexpr UINT32 kMsgDelivered = 4;

struct SendResult {
  UINT32 endpoint;
  UINT32 status;
};

// Both are called on the client's own thread.
using MsgReceiveProc = void(const UpdateAgentMsg* message, void* context);
using MsgSendResultProc = void(UINT messageId, const SendResult* results, UINT count,
                               void* context);

// Lives until the process ends. Any thread.
struct IMsgClient {
  virtual BOOL Register(UINT endpoint, int mode) = 0;
  SDK_UNUSED_SLOTS(1, 3)
  // Nonzero when the message was queued. Its send result may come before this returns.
  virtual BOOL Send(const MsgTarget* target, UINT type, const char* body, UINT length,
                    UINT* messageId) = 0;
  SDK_UNUSED_SLOTS(5, 2)
  virtual BOOL Subscribe(UINT type, int reserved) = 0;
  SDK_UNUSED_SLOTS(8, 1)
  virtual BOOL SetReceiveCallback(MsgReceiveProc* callback, void* context) = 0;
  SDK_UNUSED_SLOTS(10, 1)
  virtual BOOL SetSendResultCallback(MsgSendResultProc* callback, void* context) = 0;
};

// Export "CreateMsgClient".
using CreateMsgClientFn = BOOL(IMsgClient** out);
