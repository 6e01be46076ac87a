#pragma once

#include "standins/engine/plexas/Common.h"

namespace plexa {

// Builds element trees from layout files; docs/layouts.md describes the format. A layout that is
// malformed builds nothing. One that names an unknown style, text or image is built without it.
class LayoutBuilder : public CComObjectRoot, public IDispatchImpl<IplexaLayout> {
 public:
  BEGIN_COM_MAP(LayoutBuilder)
    COM_INTERFACE_ENTRY(IplexaLayout)
  END_COM_MAP()

  STDMETHODIMP LoadWindowFromXml(BSTR file, HWND window, int, IplexaWindow** top) override;
  STDMETHODIMP LoadElementFromXml(BSTR file, IplexaContainer* parent, IplexaPage** root) override;

 private:
  LiveObject m_live;
};

}  // namespace plexa
