#include "ui/controls/CustomPlexa.h"

#include "ui/engine/Elements.h"

HRESULT CCustomPlexa::CreateElement() {
  return CreatePlexaObject(PlexaClassLoader(), CLSID_plexaHost, IID_IUnknown, m_spHost.PutVoid(),
                           GetControllingUnknown());
}

CComPtr<IplexaHost> CCustomPlexa::QueryElement() const {
  return QueryAs<IplexaHost>(m_spHost);
}

void CCustomPlexa::ShowElement(BOOL show) {
  SetElementVisible(QueryElement(), show);
}

void CCustomPlexa::Redraw() {
  RedrawElement(QueryElement(), TRUE);
}
