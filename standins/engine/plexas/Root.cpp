/*
 * Hands out the engine's objects. GetClassObject picks the factory for a class id, CreateInstance
 * makes the object, and a Root obtained that way makes elements through MakeOfClass and reaches
 * the themes and resources. Exceptions from the work behind element creation and theme loading
 * become error codes before they can reach the caller.
 */
#include "standins/engine/plexas/Root.h"

#include "standins/engine/plexas/LayoutBuilder.h"
#include "standins/engine/plexas/elements/Combo.h"
#include "standins/engine/plexas/elements/Edit.h"
#include "standins/engine/plexas/elements/Image.h"
#include "standins/engine/plexas/elements/Label.h"
#include "standins/engine/plexas/elements/Panel.h"

namespace plexa {
namespace {

// Null for an unknown class, which CreatePlexaElement turns into an error code.
ElementPtr MakeOfClass(REFCLSID classId, const wchar_t* style) {
  if (classId == CLSID_plexaText) return MakeElement<Text>(style);
  if (classId == CLSID_plexaPanel) return MakeElement<Panel>(style);
  if (classId == CLSID_plexaButton) return MakeElement<Button>(style, L"secondary");
  if (classId == CLSID_plexaImage) return MakeElement<Image>(style);
  if (classId == CLSID_plexaList) return MakeElement<List>(style);
  if (classId == CLSID_plexaSplitter) return MakeElement<Header>(style);
  if (classId == CLSID_plexaCombo) return MakeElement<Combo>(style, L"setting_combobox");
  if (classId == CLSID_plexaEdit) {
    // A field cannot be seen without a frame.
    const Theme* theme = Theme::Find(style);
    // An unknown style, or one whose border has an alpha of 0, gives way to "edit".
    const bool framed = theme && AlphaOf(theme->GetStyle().GetLook().border);
    return MakeElement<Edit>(framed ? style : L"edit");
  }
  return nullptr;
}

// Makes objects of one class. A Host exists only inside an outer object, and the other kinds
// refuse one.
template <class Kind>
class Factory : public CComObjectRoot, public IClassFactory {
 public:
  BEGIN_COM_MAP(Factory)
    COM_INTERFACE_ENTRY(IClassFactory)
  END_COM_MAP()

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (FAILED(Give(out, nullptr))) return E_POINTER;
    const auto give = [&](const auto& object) {
      return object ? object->QueryInterface(iid, out) : E_OUTOFMEMORY;
    };
    if constexpr (std::is_same_v<Kind, Host>) {
      // COM demands IID_IUnknown when aggregating, because the outer object needs the inner one's
      // own IUnknown to control its lifetime.
      return outer && iid == IID_IUnknown ? give(CComAggObject<Host>::Create(outer)) : E_INVALIDARG;
    } else {
      return outer ? CLASS_E_NOAGGREGATION : give(CComObject<Kind>::Create());
    }
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// Each Kind has one factory, which all requests for that class share.
template <class Kind>
HRESULT QueryFactory(REFIID iid, void** out) {
  return Immortal<CComObjectGlobal<Factory<Kind>>>().QueryInterface(iid, out);
}

}  // namespace

STDMETHODIMP Root::CreatePlexaElement(REFCLSID classId, REFIID iid, BSTR style, void** out) {
  if (FAILED(Give(out, nullptr))) return E_POINTER;
  return CatchAll(E_OUTOFMEMORY, [&] {
    const ElementPtr element = MakeOfClass(classId, style);
    // If the element lacks the interface, the error of QueryInterface is the result.
    return element ? element->Interface()->QueryInterface(iid, out) : CLASS_E_CLASSNOTAVAILABLE;
  });
}

// Only themes can be found by name. For any other kind the object is null, and the name is not
// looked at.
STDMETHODIMP Root::FindObject(int kind, BSTR name, IUnknown** object) {
  return GiveObject(object, kind == kObjectKindTheme ? Theme::Find(name) : nullptr);
}

STDMETHODIMP Root::CreateTheme(REFCLSID classId, int kind, BSTR name, IplexaTheme** theme) {
  if (FAILED(Give(theme, nullptr))) return E_POINTER;
  if (classId != CLSID_plexaTheme || kind != kObjectKindTheme) return CLASS_E_CLASSNOTAVAILABLE;
  return Guarded([&] { *theme = &Theme::Get(name); });
}

STDMETHODIMP Root::LoadTheme(BSTR file) {
  // A load that returns false and one that throws both end as E_FAIL.
  return CatchAll(false, [&] { return Resources::LoadTheme(file); }) ? S_OK : E_FAIL;
}

STDMETHODIMP Root::AttachResource(HWND window, IplexaResource* resource) {
  // Accepts only this engine's own Resources. Null and other implementations of the interface give
  // E_INVALIDARG.
  auto* ours = dynamic_cast<Resources*>(resource);
  return ours ? Guarded([&] { Resources::Attach(window, ours); }) : E_INVALIDARG;
}

HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** out) {
  if (FAILED(Give(out, nullptr))) return E_POINTER;
  if (classId == CLSID_plexaRoot) return QueryFactory<Root>(iid, out);
  if (classId == CLSID_plexaLayout) return QueryFactory<LayoutBuilder>(iid, out);
  if (classId == CLSID_plexaResource) return QueryFactory<Resources>(iid, out);
  if (classId == CLSID_plexaHost) return QueryFactory<Host>(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace plexa
