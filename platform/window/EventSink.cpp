#include "platform/window/EventSink.h"

namespace {

HRESULT FindConnectionPoint(IUnknown* source, REFIID events, CComPtr<IConnectionPoint>& point) {
  if (!source) return E_INVALIDARG;
  const auto container = QueryAs<IConnectionPointContainer>(source);
  return container ? container->FindConnectionPoint(events, point.Put()) : E_NOINTERFACE;
}

}  // namespace

HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID events, DWORD* cookie) {
  CComPtr<IConnectionPoint> point;
  const HRESULT found = FindConnectionPoint(source, events, point);
  return FAILED(found) ? found : point->Advise(sink, cookie);
}

HRESULT UnadviseSink(IUnknown* source, REFIID events, DWORD cookie) {
  CComPtr<IConnectionPoint> point;
  const HRESULT found = FindConnectionPoint(source, events, point);
  return FAILED(found) ? found : point->Unadvise(cookie);
}
