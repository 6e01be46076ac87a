// PlexaUIProxy.dll. Its objects are never destroyed: callers use them until the process ends.
#include "platform/window/File.h"
#include "standins/common/Standin.h"
#include "standins/engine/proxy/Customization.h"
#include "standins/engine/proxy/EngineModule.h"
#include "standins/engine/proxy/MessageBox.h"

using namespace plexa_proxy;

namespace {

class UiProxy : public CComObjectRoot, public IPlexaUIProxy {
 public:
  BEGIN_COM_MAP(UiProxy)
    COM_INTERFACE_ENTRY(IUnknown)
  END_COM_MAP()

  // One root serves as well as another, so none is kept.
  STDMETHODIMP_(BOOL) Init(plexasUI::IplexaRoot* root) override { return root != nullptr; }
  STDMETHODIMP_(BOOL) GetThemesFolder(wchar_t* folder, int size) override {
    return CopyToBuffer(CombinePath(plexa_proxy::GetUiRoot(), kThemesFolder), folder, size);
  }
  STDMETHODIMP_(BOOL) GetThemeName(wchar_t* name, int size) override {
    return CopyToBuffer(kThemeName, name, size);
  }
  STDMETHODIMP_(BOOL) SelectSkin(int index) override { return index == 0; }
  STDMETHODIMP_(BOOL) GetUiRoot(wchar_t* folder, int size) override {
    return CopyToBuffer(plexa_proxy::GetUiRoot(), folder, size);
  }
  STDMETHODIMP_(IPlexaMessageBox*) GetMessageBox() override { return &m_messageBox; }

 private:
  MessageBoxService m_messageBox;
};

class SmartInitializer : public IPlexaSmartInitializer {
 public:
  STDMETHODIMP_(BOOL) Initialize() override { return LoadEngine() != nullptr; }
  STDMETHODIMP_(HMODULE) GetEngineModule() override { return LoadEngine(); }
  STDMETHODIMP_(IPlexaUIProxy*) GetUIProxy() override { return &m_proxy; }
  // An empty one, which answers with what is attached to all windows and with the theme.
  STDMETHODIMP GetResource(plexasUI::IplexaResource** resource) override {
    return CreateEngineObject(plexasUI::CLSID_plexaResource, __uuidof(plexasUI::IplexaResource),
                              reinterpret_cast<void**>(resource));
  }
  STDMETHODIMP_(IOrvCustomizine*) GetCustomization() override { return &m_customization; }

 private:
  CComObjectGlobal<UiProxy> m_proxy;
  CComObjectGlobal<Customization> m_customization;
};

}  // namespace

STANDIN_EXPORT IPlexaSmartInitializer* GetSmartInitializer() {
  static auto* const initializer = new SmartInitializer;
  return initializer;
}

STANDIN_EXPORT IOrvCustomizine* GetOrvCustomizine() {
  return GetSmartInitializer()->GetCustomization();
}

STANDIN_EXPORT IPlexaUIProxy* GetPlexaUIProxy() {
  return GetSmartInitializer()->GetUIProxy();
}

// Callers only ask whether there is one. There is a single skin, and so no manager for changing it.
STANDIN_EXPORT IUnknown* GetMiniUICompatible() {
  return GetPlexaUIProxy();
}

STANDIN_EXPORT IUnknown* GetChangeSkinManager() {
  return nullptr;
}
