// A node of the element tree. Element is what the engine works with; ElementImpl (ElementImpl.h)
// puts one of the program's interfaces on it.
//
// Whatever reaches a sink may destroy any element and any window. Callers of such operations hold
// a reference of what they use afterwards.
#pragma once

#include <memory>
#include <span>

#include "standins/engine/plexas/elements/EventSource.h"
#include "standins/engine/plexas/skin/Resources.h"
#include "standins/engine/plexas/skin/Style.h"

namespace plexa {

class Element;
class Surface;
using ElementPtr = CComPtr<Element>;

class Element : public CComObjectRoot, public IConnectionPointContainer, public IplexaAnimation {
 public:
  // Null for an object that is not one of the engine's.
  static Element* From(IplexaElement* element) { return dynamic_cast<Element*>(element); }

  virtual ~Element();
  virtual IplexaElement* Interface() = 0;
  STDMETHODIMP_(ULONG) AddRef() override = 0;
  STDMETHODIMP_(ULONG) Release() override = 0;

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  STDMETHODIMP GetProperty(int id, LONG_PTR* value) override { return Give(value, Property(id)); }
  STDMETHODIMP SetProperty(int id, LONG_PTR value) override;
  STDMETHODIMP SetPropertyEx(int id, LONG_PTR value) override { return SetProperty(id, value); }

  // The tree
  Element* Parent() const { return m_parent; }
  std::span<const ElementPtr> Children() const { return m_children; }
  Surface* GetSurface() const;
  bool IsWithin(const Element& ancestor) const;
  // The element itself or the ancestor that is a row of a list.
  Element* EnclosingRow();
  Element* FindById(int id, bool deep) const;
  // The element and its descendants in document order.
  void Collect(std::vector<ElementPtr>& elements);
  bool Append(Element& child);
  void Remove(Element& child);
  void RemoveAll();

  // Places
  const RECT& Rect() const { return m_rect; }
  // Descendants move along, and children follow the edges that they are anchored to.
  void Place(const RECT& rect);
  // Brings the places that a list owns up to date.
  virtual void Arrange();

  // Conditions; the first two also depend on the ancestors.
  bool IsShown() const;
  bool IsEnabled() const;
  bool IsCovered() const;
  bool IsUsable() const { return IsShown() && IsEnabled() && !IsCovered(); }
  bool IsFocused() const;
  bool HasSinks() const { return m_events.HasSinks(); }
  UINT State() const { return m_state; }
  void ChangeStyle(DWORD add, DWORD remove);
  void ChangeState(UINT add, UINT remove, bool notify);

  // Looks
  void UseTheme(Theme& theme);
  // A style that is this element's alone.
  void UseOwnStyle(const Style& style);
  const Style& OwnStyle() const { return m_ownStyle ? *m_ownStyle : m_theme->GetStyle(); }
  const FontSpec& CurrentFont() const;
  Look CurrentLook() const;
  void Redraw();
  void PaintTree(Canvas& canvas);

  // Input
  // The topmost element at the point that takes input or covers what is under it.
  virtual Element* HitTest(POINT point);
  virtual bool TakesPointer() const { return HasSinks(); }
  virtual bool TakesFocus() const { return traits.tabStop; }
  // Whether a press of the pointer takes the focus from an edit.
  virtual bool TakesFocusOnPress() const { return TakesFocus(); }
  virtual HCURSOR Cursor() const;
  virtual void OnPress(POINT) {}
  virtual void OnDrag(POINT) {}
  virtual void OnClick();
  // True when they dealt with it; otherwise the parent is asked.
  virtual bool OnKey(UINT key);
  virtual bool OnWheel(int) { return false; }
  virtual void OnFocusChanged(bool) {}
  // The child window that has the keyboard for this element.
  virtual HWND FocusWindow() const { return nullptr; }
  // Takes back whatever the element has opened.
  virtual void Dismiss() {}
  void SendMessageEvent(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // What a person reads off it.
  virtual CString VisibleText() const { return {}; }
  virtual int CheckState() const { return kUnchecked; }

  // Settings that need no action when they change.
  struct Traits {
    int id = 0;
    int tabOrder = 0;
    bool tabStop = false;
    bool dragsWindow = false;
    bool clipsChildren = false;
    DWORD anchors = 0;
    UINT_PTR itemData = 0;
    HCURSOR cursor = nullptr;
    CString toolTip;
    bool toolTipIsPassing = false;  // Set for where the pointer is, and void once that moves on.
    CComPtr<Resources> resources;   // On the root of a layout.
  } traits;

 protected:
  friend class Surface;

  Element();

  virtual void Paint(Canvas& canvas);
  virtual void PaintChildren(Canvas& canvas);
  virtual bool IsOpaque() const { return false; }
  virtual bool HasRows() const { return false; }
  virtual void OnAppended() {}
  virtual void OnChildrenChanged() {}
  virtual void OnResized(const RECT& before);
  virtual void OnStyleExChanged() {}
  virtual void OnStateChanged(UINT state, UINT previous);

  void PaintBox(Canvas& canvas, const Look& look) const;
  // Takes the colours of another theme, and its font if it has its own; the rest stays.
  HRESULT Recolor(IplexaTheme* theme);
  LONG_PTR Property(int id) const;
  Resources* FindResources() const;

  Theme* m_theme;
  Theme* m_colors = nullptr;  // Of Recolor.
  RECT m_rect{};
  DWORD m_style = kStyleVisible;
  DWORD m_styleEx = 0;
  unsigned m_opacity = kOpaque;
  bool m_paints = true;
  std::vector<ElementPtr> m_children;

 private:
  bool IsVisible() const { return m_style & kStyleVisible; }
  bool Covers(const RECT& area) const;
  // What it and its descendants paint on.
  RECT Extent() const;
  void Shift(LONG x, LONG y);

  LiveObject m_live;
  EventSource m_events{*this};
  Element* m_parent = nullptr;
  Surface* m_surface = nullptr;  // On the root of a window.
  UINT m_state = 0;
  std::unique_ptr<Style> m_ownStyle;
  std::vector<std::pair<int, LONG_PTR>> m_properties;
};

}  // namespace plexa
