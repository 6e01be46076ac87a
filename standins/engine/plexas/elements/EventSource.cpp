/*
 * Keeps the event sinks of an element and calls them in turn when an event is fired. Advise
 * appends under a rising cookie, so the list stays sorted, and Fire relies on that to find its
 * place again after each call, when sinks may have come or gone. Cookies start at 1, which lets
 * Fire begin its search at 0.
 */
#include "standins/engine/plexas/elements/EventSource.h"

#include <olectl.h>

namespace plexa {

STDMETHODIMP EventSource::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  return CComPtr<IConnectionPoint>(this).CopyTo(out);
}

STDMETHODIMP EventSource::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  CComPtr<IDispatch> events;
  if (FAILED(sink->QueryInterface(DIID_Iplexa_events, events.PutVoid()))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  return Guarded([&] { *cookie = m_sinks.emplace_back(++m_lastCookie, std::move(events)).cookie; });
}

STDMETHODIMP EventSource::Unadvise(DWORD cookie) {
  const auto found = std::ranges::find(m_sinks, cookie, &Connection::cookie);
  if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
  // Dropping the reference may run the sink's code, which may call back here, so that happens
  // after the entry is gone.
  const CComPtr<IDispatch> releasedLast = std::move(found->sink);
  m_sinks.erase(found);
  return S_OK;
}

void EventSource::Fire(DISPID event, std::initializer_list<UINT_PTR> values, IDispatch* sender) {
  if (m_sinks.empty()) return;
  const CComPtr<IConnectionPoint> keepAlive(this);

  // For values {a, b} the slots hold sender, b, a, so the sink sees a, b, sender.
  std::vector<VARIANT> arguments(values.size() + 1);  // From the last to the first.
  auto argument = arguments.rbegin();
  for (const UINT64 value : values) {
    argument->vt = value > UINT_MAX ? VT_UI8 : VT_UI4;
    argument++->ullVal = value;
  }
  argument->vt = VT_DISPATCH;
  argument->pdispVal = sender;
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};

  // A sink gets no reference for the call: it may be a member of an object that the call destroys.
  const DWORD newest = m_lastCookie;
  // If sink 1 removes sink 2, the search above 1 goes on to 3. A sink that a call adds has a
  // cookie above `newest` and misses this event.
  for (DWORD called = 0;;) {
    const auto next = std::ranges::upper_bound(m_sinks, called, {}, &Connection::cookie);
    if (next == m_sinks.end() || next->cookie > newest) return;
    called = next->cookie;
    VARIANT result{};
    next->sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                       nullptr, nullptr);
    VariantClear(&result);
  }
}

}  // namespace plexa
