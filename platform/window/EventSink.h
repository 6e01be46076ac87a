// Receiving the events of a dispinterface through a connection point.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <type_traits>
#include <utility>

#include "platform/window/Boundary.h"
#include "platform/window/ComObject.h"

HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID events, DWORD* cookie);
HRESULT UnadviseSink(IUnknown* source, REFIID events, DWORD cookie);

namespace sink_detail {

template <class T>
bool Holds(const VARIANT& value) {
  if (std::is_same_v<T, IDispatch*>) return value.vt == VT_DISPATCH;
  return value.vt == VT_I4 || value.vt == VT_UI4 || value.vt == VT_I8 || value.vt == VT_UI8;
}

template <class T>
T Unpack(const VARIANT& value) {
  if constexpr (std::is_same_v<T, IDispatch*>) {
    return value.pdispVal;
  } else {
    return static_cast<T>(value.vt == VT_I4 || value.vt == VT_UI4 ? value.ulVal : value.ullVal);
  }
}

// Calls the handler with the event's arguments, which DISPPARAMS lists from last to first.
template <class Sink, class Class, class Result, class... Args>
HRESULT Call(Sink* sink, Result (Class::*handler)(Args...), const DISPPARAMS& params,
             VARIANT* result) {
  if (params.cArgs != sizeof...(Args)) return DISP_E_BADPARAMCOUNT;
  return [&]<size_t... I>(std::index_sequence<I...>) {
    const VARIANT* first = params.rgvarg + sizeof...(Args) - 1;
    if (!(Holds<Args>(*(first - I)) && ...)) return DISP_E_TYPEMISMATCH;
    const Result answer = (sink->*handler)(Unpack<Args>(*(first - I))...);
    if (result) {
      result->vt = std::is_signed_v<Result> ? VT_I4 : VT_UI4;
      result->lVal = static_cast<LONG>(answer);
    }
    return S_OK;
  }
  (std::index_sequence_for<Args...>());
}

}  // namespace sink_detail

// A handler takes integers and IDispatch pointers, and answers a 32-bit integer.
#define BEGIN_SINK_MAP(Class)                                                            \
  HRESULT DispatchEvent(UINT sinkId, REFIID events, DISPID id, const DISPPARAMS& params, \
                        VARIANT* result) {                                               \
    using SinkClass = Class;

#define SINK_ENTRY_EX(entrySinkId, entryEvents, entryId, handler)              \
  if (sinkId == (entrySinkId) && events == (entryEvents) && id == (entryId)) { \
    return sink_detail::Call(this, &SinkClass::handler, params, result);       \
  }

#define END_SINK_MAP() \
  return S_OK;         \
  }

// The sink of class T, which has a sink map. It counts no references: T unadvises before it goes.
template <UINT kSinkId, class T, const IID* kEvents>
class IDispEventSimpleImpl : public IDispatchImpl<IDispatch> {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    const bool known = iid == *kEvents || iid == IID_IDispatch || iid == IID_IUnknown;
    *out = known ? static_cast<IDispatch*>(this) : nullptr;
    return known ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    if (!params) return E_POINTER;
    return CatchAll(E_UNEXPECTED, [&] {
      return static_cast<T*>(this)->DispatchEvent(kSinkId, *kEvents, id, *params, result);
    });
  }

 protected:
  ~IDispEventSimpleImpl() = default;
};
