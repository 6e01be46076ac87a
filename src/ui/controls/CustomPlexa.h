// The base of the elements that we paint ourselves. UI thread only.
//
// A subclass is made with CComObject<Subclass>::Create(), which answers null when the engine gives
// no hosting element. Once QueryElement() is appended to a parent, the element tree keeps it alive.
#pragma once

#include "platform/window/ComObject.h"
#include "ui/engine/Plexa.h"

class CCustomPlexa : public CComObjectRoot, public Iplexa_outer {
 public:
  BEGIN_COM_MAP(CCustomPlexa)
    COM_INTERFACE_ENTRY(Iplexa_outer)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IplexaHost), m_spHost)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IplexaContainer), m_spHost)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IplexaElement), m_spHost)
  END_COM_MAP()

  HRESULT FinalConstruct() { return CreateElement(); }
  void FinalRelease() { m_spHost.Release(); }

  // OnPaint and OnCreate are the subclass's to write.
  STDMETHODIMP Method3(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method4(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP OnMouse(UINT, UINT_PTR, UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP OnStateChanged(UINT, UINT, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method9(UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method10() override { return S_OK; }
  STDMETHODIMP Method11(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method12(UINT_PTR, UINT_PTR) override { return S_OK; }

  virtual IUnknown* GetControllingUnknown() { return this; }
  virtual void ShowElement(BOOL show);

  // Counts as a reference of this object, so it must not be kept in a member.
  CComPtr<IplexaHost> QueryElement() const;
  void Redraw();

 protected:
  virtual ~CCustomPlexa() = default;
  HRESULT CreateElement();

 private:
  CComPtr<IUnknown> m_spHost;  // The aggregated element's own IUnknown.
};
