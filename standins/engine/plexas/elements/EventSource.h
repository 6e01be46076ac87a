#pragma once

#include <ocidl.h>

#include <initializer_list>
#include <vector>

#include "standins/engine/plexas/Common.h"

namespace plexa {

// The connection point of an element, whose member it is and whose references it shares.
class EventSource final : public IConnectionPoint {
 public:
  explicit EventSource(IConnectionPointContainer& owner) : m_owner(owner) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return m_owner.AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_owner.Release(); }

  STDMETHODIMP GetConnectionInterface(IID* iid) override { return Give(iid, DIID_Iplexa_events); }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
    return GiveObject(container, &m_owner);
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  bool HasSinks() const { return !m_sinks.empty(); }

  // The sinks may do anything. One that is unadvised meanwhile is not touched again.
  void Fire(DISPID event, std::initializer_list<UINT_PTR> values, IDispatch* sender);

 private:
  struct Connection {
    DWORD cookie;
    CComPtr<IDispatch> sink;
  };

  IConnectionPointContainer& m_owner;
  std::vector<Connection> m_sinks;  // By rising cookie.
  DWORD m_lastCookie = 0;
};

}  // namespace plexa
