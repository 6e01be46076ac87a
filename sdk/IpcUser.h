// RemoteUser.dll: questions to the client agent.
#pragma once

#include <unknwn.h>

#include "sdk/Sdk.h"

// A request is the JSON object {"cmd": kIpcQueryProperty, "prop": <property>}.
constexpr int kIpcQueryProperty = 5;
constexpr int kIpcPropConnected = 3;    // "0" while there is no connection to the console.
constexpr int kIpcPropPolicyTime = 28;  // The last policy update, in seconds since 1970.

struct IpcReply {
  int result;          // Negative when the agent has no answer.
  wchar_t text[2040];  // The policy time is written into it as bytes of the ANSI code page.
};

struct IIPCUser : IUnknown {
  STDMETHOD(Start)() = 0;
  SDK_UNUSED_SLOTS(4, 1)
  STDMETHOD(Query)(const wchar_t* request, IpcReply* reply) = 0;
  SDK_UNUSED_SLOTS(6, 3)
  STDMETHOD(SetOption)(int option, const void* value, int size) = 0;
};

// Export "CreateIPCUser".
using CreateIPCUserFn = HRESULT(DWORD reserved, IIPCUser** out);
