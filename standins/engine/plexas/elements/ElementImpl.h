// The operations that all element interfaces, and all container interfaces, have in common.
#pragma once

#include "standins/engine/plexas/elements/Element.h"
#include "standins/engine/plexas/window/Surface.h"

namespace plexa {

// `Face` is the most derived interface of the element, and `Bases` those between it and
// IplexaElement.
template <class Face, class... Bases>
class ElementImpl : public IDispatchImpl<Face>, public Element {
 public:
  using Element::AddRef;
  using Element::Release;

  BEGIN_COM_MAP(ElementImpl)
    if (((iid == __uuidof(Bases)) || ... || (iid == IID_IDispatch))) {
      return CComPtr<Face>(this).CopyTo(out);
    }
    COM_INTERFACE_ENTRY(Face)
    COM_INTERFACE_ENTRY(IplexaElement)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    COM_INTERFACE_ENTRY(IplexaAnimation)
  END_COM_MAP()

  IplexaElement* Interface() override { return this; }

  STDMETHODIMP GetTheme(IplexaTheme** theme, int) override {
    return GiveObject(theme, m_colors ? m_colors : m_theme);
  }
  STDMETHODIMP SetId(int id) override { return Give(&traits.id, id); }
  STDMETHODIMP GetId(int* id) override { return Give(id, traits.id); }
  STDMETHODIMP SetToolTip(BSTR text) override {
    const Surface* surface = GetSurface();
    traits.toolTipIsPassing = surface && surface->IsReportingPointer();
    return Guarded([&] { traits.toolTip = text; });
  }
  STDMETHODIMP GetRect(RECT* rect) override { return Give(rect, m_rect); }
  STDMETHODIMP SetRect(const RECT* rect, BOOL) override {
    return rect ? Guarded([&] { Place(*rect); }) : E_POINTER;
  }
  STDMETHODIMP SetTabOrder(int order) override { return Give(&traits.tabOrder, order); }
  STDMETHODIMP GetTopElement(IplexaWindow** top) override { return GiveObject(top, GetSurface()); }
  STDMETHODIMP ModifyStyle(DWORD add, DWORD remove) override {
    ChangeStyle(add, remove);
    return S_OK;
  }
  STDMETHODIMP GetStyle(DWORD* style) override { return Give(style, m_style); }
  STDMETHODIMP ModifyStyleEx(DWORD add, DWORD remove) override {
    m_styleEx = (m_styleEx & ~remove) | add;
    Redraw();
    return Guarded([&] { OnStyleExChanged(); });
  }
  STDMETHODIMP ModifyState(DWORD add, DWORD remove, BOOL notify) override {
    return Guarded([&] { ChangeState(add, remove, notify); });
  }
  STDMETHODIMP SetFlags(DWORD flags) override { return Give(&traits.anchors, flags); }
  STDMETHODIMP GetFont(IplexaFont** font) override {
    return CatchAll(E_OUTOFMEMORY, [&] { return GiveObject(font, &Font::Get(CurrentFont())); });
  }
  // Waits for the next paint even when told not to, so a list that is refilled never flashes empty.
  STDMETHODIMP Invalidate(BOOL) override {
    Redraw();
    return S_OK;
  }
  STDMETHODIMP SetRedraw(BOOL redraw) override {
    if (redraw) Redraw();
    return Give(&m_paints, redraw);
  }
  STDMETHODIMP GetHostWindow(HWND* window) override {
    const Surface* surface = GetSurface();
    return Give(window, surface ? surface->Window() : nullptr);
  }
  STDMETHODIMP GetResource(IplexaResource** resource) override {
    return GiveObject(resource, FindResources());
  }
  STDMETHODIMP GetParent(IplexaContainer** parent) override {
    return GiveObject(parent,
                      Parent() ? static_cast<IplexaContainer*>(Parent()->Interface()) : nullptr);
  }
  STDMETHODIMP SetParent(IplexaContainer* parent) override {
    if (parent) return parent->AppendChild(this);
    if (Parent()) Parent()->Remove(*this);
    return S_OK;
  }
  STDMETHODIMP GetItemData(UINT_PTR* data) override { return Give(data, traits.itemData); }
  STDMETHODIMP SetItemData(UINT_PTR data) override { return Give(&traits.itemData, data); }
};

template <class Face, class... Bases>
class ContainerImpl : public ElementImpl<Face, IplexaContainer, Bases...> {
 public:
  STDMETHODIMP GetChild(const VARIANT* index, IplexaElement** child) override {
    const auto children = this->Children();
    const bool known =
        index && index->vt == VT_I4 && index->lVal >= 0 && index->lVal < std::ssize(children);
    const HRESULT given = GiveObject(child, known ? children[index->lVal]->Interface() : nullptr);
    return known ? given : E_INVALIDARG;
  }
  STDMETHODIMP GetChildCount(int* count) override { return Give(count, this->Children().size()); }
  STDMETHODIMP AppendChild(IplexaElement* child) override {
    Element* element = Element::From(child);
    return CatchAll(E_OUTOFMEMORY,
                    [&] { return element && this->Append(*element) ? S_OK : E_INVALIDARG; });
  }
  STDMETHODIMP RemoveChild(IplexaElement* child) override {
    Element* element = Element::From(child);
    if (!element || element->Parent() != this) return E_INVALIDARG;
    this->Remove(*element);
    return S_OK;
  }
  STDMETHODIMP RemoveAllChildren() override {
    this->RemoveAll();
    return S_OK;
  }
  STDMETHODIMP GetElementById(int id, BOOL deep, IplexaElement** element) override {
    Element* found = this->FindById(id, deep);
    return GiveObject(element, found ? found->Interface() : nullptr);
  }
  STDMETHODIMP Relayout() override {
    return Guarded([&] { this->Arrange(); });
  }
};

// An element with the theme of that name, or else with `fallback`.
template <class Kind>
CComPtr<Kind> MakeElement(const wchar_t* theme, const wchar_t* fallback = L"default") {
  const auto element = CComObject<Kind>::Create();
  if (!element) throw std::bad_alloc();
  Theme* named = Theme::Find(theme);
  element->UseTheme(named ? *named : Theme::Get(fallback));
  return element;
}

}  // namespace plexa
