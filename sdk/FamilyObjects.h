// Objects of the family libraries that only the less travelled services ask for.
#pragma once

#include <oaidl.h>

#include "sdk/Sdk.h"

// From "CreateObject" of OrvBase.dll: what is known about a named thing, as packed bit fields.
struct IOrvBaseObject : IUnknown {
  STDMETHOD_(BOOL, Open)(const wchar_t* name, DWORD flags) = 0;
  SDK_UNUSED_SLOTS(4, 17)
  STDMETHOD(GetItem)(int item, DWORD* value) = 0;
};
inline constexpr CLSID CLSID_OrvBaseObject = {
    0x6066F80A, 0x4B6D, 0x4D49, {0xB5, 0xDC, 0xDB, 0x9D, 0x1D, 0xD0, 0x72, 0x53}};

// From "CreateObject" of OrvUtil.dll.
struct IOrvUtilObject : IUnknown {
  SDK_UNUSED_SLOTS(3, 4)
  // The question goes in, and the answer comes back, as a VT_UI8.
  STDMETHOD(Query)(int kind, VARIANT* value) = 0;
};
inline constexpr CLSID CLSID_OrvUtilObject = {
    0xAEF59C5A, 0x6695, 0x4F74, {0x96, 0xA8, 0x3F, 0x02, 0xA2, 0x33, 0xF0, 0x28}};

// From "GetOrvCommonInstance" of OrvCommon.dll: how this host is known to the family's servers.
struct IOrvCommon {
  virtual int GetUserId() = 0;
  virtual const wchar_t* GetPartnerId() = 0;
  virtual const wchar_t* GetMachineId() = 0;
};

// YelkEntInfo.dll, export "GetSvcConnectStatus": above 0 while the service is connected.
using GetSvcConnectStatusFn = int();
