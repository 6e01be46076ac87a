#pragma once

#include <windows.h>

#include "platform/window/ComObject.h"
#include "platform/window/String.h"
#include "sdk/plexa/Engine.h"

namespace plexa {

using namespace plexasUI;

// The one T of the process. It is never destroyed: the program may still hold elements when this
// library's statics go.
template <class T>
T& Immortal() {
  static T& instance = *new T;
  return instance;
}

// One line in the debugger output.
inline void ReportFault(const wchar_t* file, const CString& fault) {
  OutputDebugStringW(FormatText(L"plexas: %s: %s\n", file, fault));
}

// A member of each object whose life the export "GetLiveObjectCount" follows.
class LiveObject {
 public:
  LiveObject() { ++s_count; }
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
  ~LiveObject() { --s_count; }

  static int Count() { return s_count; }

 private:
  static inline int s_count = 0;
};

// Fills an out parameter.
template <class Out, class Value>
HRESULT Give(Out* out, const Value& value) {
  if (!out) return E_POINTER;
  *out = static_cast<Out>(value);
  return S_OK;
}

inline HRESULT GiveText(BSTR* out, const CString& text) {
  return out ? Give(out, SysAllocString(text)) : E_POINTER;
}

// With a reference for the caller. S_FALSE when there is no object.
template <class Interface>
HRESULT GiveObject(Interface** out, std::type_identity_t<Interface>* object) {
  const HRESULT given = CComPtr<Interface>(object).CopyTo(out);
  return SUCCEEDED(given) && !object ? S_FALSE : given;
}

// The body of an operation that allocates.
template <class Body>
HRESULT Guarded(Body&& body) {
  return CatchAll(body) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace plexa
