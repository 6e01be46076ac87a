// The proxy's way to the engine, which it knows only through sdk/.
#pragma once

#include "platform/window/ComPtr.h"
#include "sdk/plexa/Engine.h"

namespace plexa_proxy {

constexpr wchar_t kThemesFolder[] = L"Config\\newui\\themes";
constexpr wchar_t kThemeName[] = L"default";

// The installation folder is the one above this library's.
CString GetUiRoot();
CString GetThemeFile(const wchar_t* relative);

// Loads the engine when it is first asked for, and keeps it for the life of the process. Null
// when the trusted loader refuses it.
HMODULE LoadEngine();

HRESULT CreateEngineObject(REFCLSID classId, REFIID iid, void** out);

template <class Interface>
CComPtr<Interface> CreateEngineObject(REFCLSID classId) {
  CComPtr<Interface> object;
  CreateEngineObject(classId, __uuidof(Interface), object.PutVoid());
  return object;
}

}  // namespace plexa_proxy
