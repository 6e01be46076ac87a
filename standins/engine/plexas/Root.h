#pragma once

#include "standins/engine/plexas/Common.h"

namespace plexa {

// Themes and images are the process's, so a root has no state and is its own engine and skin.
class Root : public CComObjectRoot, public IplexaRoot, public IplexaEngine, public IplexaSkin {
 public:
  BEGIN_COM_MAP(Root)
    COM_INTERFACE_ENTRY(IplexaRoot)
    COM_INTERFACE_ENTRY(IplexaEngine)
    COM_INTERFACE_ENTRY(IplexaSkin)
  END_COM_MAP()

  STDMETHODIMP CreatePlexaElement(REFCLSID classId, REFIID iid, BSTR style, void** out) override;
  STDMETHODIMP GetSkin(IplexaSkin** skin) override { return GiveObject(skin, this); }
  STDMETHODIMP GetEngine(IplexaEngine** engine) override { return GiveObject(engine, this); }

  STDMETHODIMP FindObject(int kind, BSTR name, IUnknown** object) override;
  STDMETHODIMP CreateTheme(REFCLSID classId, int kind, BSTR name, IplexaTheme** theme) override;

  STDMETHODIMP LoadTheme(BSTR file) override;
  STDMETHODIMP AttachResource(HWND window, IplexaResource* resource) override;

 private:
  LiveObject m_live;
};

// The class object of a root, a layout builder, resources or a host.
HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** out);

}  // namespace plexa
