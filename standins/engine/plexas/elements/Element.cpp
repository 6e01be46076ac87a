#include "standins/engine/plexas/elements/Element.h"

#include <olectl.h>

#include <ranges>

#include "standins/engine/plexas/window/Surface.h"

namespace plexa {
namespace {

// Moves or stretches a span when the far edge of its parent moves by `growth`.
void FollowEdge(LONG& from, LONG& to, LONG growth, bool nearAnchor, bool farAnchor) {
  if (!farAnchor) return;
  to += growth;
  if (!nearAnchor) from += growth;
}

}  // namespace

Element::Element() {
  static Theme& plain = Theme::Default();
  m_theme = &plain;
}

Element::~Element() {
  for (const ElementPtr& child : m_children) {
    child->m_parent = nullptr;
  }
}

STDMETHODIMP Element::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  const HRESULT given = GiveObject(point, iid == DIID_Iplexa_events ? &m_events : nullptr);
  return given == S_FALSE ? CONNECT_E_NOCONNECTION : given;
}

STDMETHODIMP Element::SetProperty(int id, LONG_PTR value) {
  std::erase_if(m_properties, [&](const auto& property) { return property.first == id; });
  return Guarded([&] { m_properties.emplace_back(id, value); });
}

LONG_PTR Element::Property(int id) const {
  for (const auto& [key, value] : m_properties) {
    if (key == id) return value;
  }
  return 0;
}

Surface* Element::GetSurface() const {
  return m_parent ? m_parent->GetSurface() : m_surface;
}

Resources* Element::FindResources() const {
  return traits.resources || !m_parent ? traits.resources.Get() : m_parent->FindResources();
}

bool Element::IsWithin(const Element& ancestor) const {
  return this == &ancestor || (m_parent && m_parent->IsWithin(ancestor));
}

Element* Element::EnclosingRow() {
  if (!m_parent) return nullptr;
  return m_parent->HasRows() ? this : m_parent->EnclosingRow();
}

Element* Element::FindById(int id, bool deep) const {
  for (const ElementPtr& child : m_children) {
    if (child->traits.id == id) return child;
    if (Element* found = deep ? child->FindById(id, true) : nullptr) return found;
  }
  return nullptr;
}

void Element::Collect(std::vector<ElementPtr>& elements) {
  elements.emplace_back(this);
  for (const ElementPtr& child : m_children) {
    child->Collect(elements);
  }
}

bool Element::Append(Element& child) {
  if (IsWithin(child) || child.m_surface) return false;
  const ElementPtr held(&child);
  if (child.m_parent) child.m_parent->Remove(child);
  m_children.push_back(held);
  child.m_parent = this;
  OnChildrenChanged();
  child.Redraw();
  child.OnAppended();
  return true;
}

void Element::Remove(Element& child) {
  const ElementPtr held(&child);
  child.Redraw();
  child.m_parent = nullptr;
  std::erase_if(m_children, [&](const ElementPtr& other) { return other.Get() == &child; });
  OnChildrenChanged();
}

void Element::RemoveAll() {
  Redraw();
  const std::vector<ElementPtr> removed = std::exchange(m_children, {});
  for (const ElementPtr& child : removed) {
    child->m_parent = nullptr;
  }
  OnChildrenChanged();
}

void Element::Place(const RECT& rect) {
  if (rect.left == m_rect.left && rect.top == m_rect.top && rect.right == m_rect.right &&
      rect.bottom == m_rect.bottom) {
    return;
  }
  Redraw();
  Shift(rect.left - m_rect.left, rect.top - m_rect.top);
  const RECT before = std::exchange(m_rect, rect);
  if (before.right != rect.right || before.bottom != rect.bottom) OnResized(before);
  Redraw();
}

void Element::Shift(LONG x, LONG y) {
  m_rect = Moved(m_rect, x, y);
  for (const ElementPtr& child : m_children) {
    child->Shift(x, y);
  }
}

void Element::OnResized(const RECT& before) {
  for (const ElementPtr& child : m_children) {
    const DWORD anchors = child->traits.anchors;
    RECT rect = child->m_rect;
    FollowEdge(rect.left, rect.right, m_rect.right - before.right, anchors & kAnchorLeft,
               anchors & kAnchorRight);
    FollowEdge(rect.top, rect.bottom, m_rect.bottom - before.bottom, anchors & kAnchorTop,
               anchors & kAnchorBottom);
    const int frame = AlphaOf(CurrentLook().border) ? 1 : 0;
    child->Place(anchors & kFillParent ? Inset(m_rect, frame, frame) : rect);
  }
}

void Element::Arrange() {
  for (const ElementPtr& child : m_children) {
    child->Arrange();
  }
}

bool Element::IsShown() const {
  return IsVisible() && (!m_parent || m_parent->IsShown());
}

bool Element::IsEnabled() const {
  return !(m_style & kStyleDisabled) && (!m_parent || m_parent->IsEnabled());
}

bool Element::IsFocused() const {
  const Surface* surface = GetSurface();
  return surface && surface->Focus() == this;
}

// An element counts as covered when its middle is. One with a window of its own would show through
// whatever lies on any part of it.
bool Element::IsCovered() const {
  const POINT middle = Center(m_rect);
  RECT area = FocusWindow() ? m_rect : RectAt(middle.x, middle.y, 1, 1);
  for (const Element* at = this; at->m_parent; at = at->m_parent) {
    const Element& parent = *at->m_parent;
    if (parent.HasRows()) {
      // A row that is scrolled away shares the fate of its list.
      if (!Overlap(area, parent.m_rect)) return parent.IsCovered();
      continue;
    }
    for (const ElementPtr& later : parent.m_children | std::views::reverse) {
      if (later.Get() == at) break;
      if (later->Covers(area)) return true;
    }
  }
  return false;
}

bool Element::Covers(const RECT& area) const {
  if (!IsVisible()) return false;
  const bool overlaps = Overlap(m_rect, area);
  if (overlaps && IsOpaque()) return true;
  return (overlaps || !traits.clipsChildren) &&
         std::ranges::any_of(m_children, [&](const auto& child) { return child->Covers(area); });
}

void Element::ChangeStyle(DWORD add, DWORD remove) {
  const DWORD style = (m_style & ~remove) | add;
  if (style == m_style) return;
  Redraw();
  const bool toggled = (std::exchange(m_style, style) ^ style) & kStyleVisible;
  if (toggled && m_parent) m_parent->OnChildrenChanged();
  Redraw();
}

void Element::ChangeState(UINT add, UINT remove, bool notify) {
  const UINT previous = std::exchange(m_state, (m_state & ~remove) | add);
  if (previous == m_state) return;
  Redraw();
  if (notify) OnStateChanged(m_state, previous);
}

void Element::OnStateChanged(UINT state, UINT previous) {
  m_events.Fire(kEventStateChanged, {state, previous}, Interface());
}

void Element::SendMessageEvent(UINT message, WPARAM wParam, LPARAM lParam) {
  m_events.Fire(kEventMessage, {message, wParam, static_cast<UINT_PTR>(lParam)}, Interface());
}

void Element::UseTheme(Theme& theme) {
  m_theme = &theme;
  m_ownStyle.reset();
}

void Element::UseOwnStyle(const Style& style) {
  m_ownStyle = std::make_unique<Style>(style);
}

HRESULT Element::Recolor(IplexaTheme* theme) {
  auto* const ours = dynamic_cast<Theme*>(theme);
  if (!ours) return E_INVALIDARG;
  m_colors = ours;
  Redraw();
  return S_OK;
}

const FontSpec& Element::CurrentFont() const {
  return (m_colors && m_colors->GetStyle().hasOwnFont ? m_colors->GetStyle() : OwnStyle()).font;
}

Look Element::CurrentLook() const {
  const bool enabled = IsEnabled();
  const Conditions conditions =
      If(CheckState() != kUnchecked, kWhenChecked) | If(IsFocused(), kWhenFocused) |
      If(enabled && (m_state & kStateHot), kWhenHot) |
      If(enabled && (m_state & kStatePressed), kWhenPressed) | If(!enabled, kWhenDisabled);
  return (m_colors ? m_colors->GetStyle() : OwnStyle()).GetLook(conditions);
}

RECT Element::Extent() const {
  if (!IsVisible()) return {};
  RECT extent = m_rect;
  if (traits.clipsChildren) return extent;
  for (const ElementPtr& child : m_children) {
    extent = Union(extent, child->Extent());
  }
  return extent;
}

void Element::Redraw() {
  RECT area = Extent();
  const Element* at = this;
  for (; at->m_parent && !IsEmpty(area); at = at->m_parent) {
    if (!at->m_parent->IsVisible()) return;
    if (at->m_parent->traits.clipsChildren) area = Intersection(area, at->m_parent->m_rect);
  }
  if (at->m_surface) at->m_surface->Invalidate(area);
}

void Element::PaintTree(Canvas& canvas) {
  if (!IsVisible() || !m_paints || m_opacity == 0) return;
  const auto paint = [&] {
    const bool touched = canvas.Touches(m_rect);
    if (touched) Paint(canvas);
    if (!traits.clipsChildren) {
      PaintChildren(canvas);
    } else if (touched) {
      const Canvas::ScopedClip clip(canvas, m_rect);
      PaintChildren(canvas);
    }
    if (touched && IsFocused() && !FocusWindow() && GetSurface()->ShowsFocus()) {
      const Look ring = GetLookOf(L"focus_ring");
      const int radius = std::max(OwnStyle().radius, 2);
      canvas.DrawBox(m_rect, radius, kNoColor, ring.border);
      if (IsOpaque()) canvas.DrawBox(Inset(m_rect, 1, 1), radius - 1, kNoColor, ring.line);
    }
  };
  m_opacity == kOpaque ? paint() : canvas.WithOpacity(Extent(), m_opacity, paint);
}

void Element::Paint(Canvas& canvas) {
  PaintBox(canvas, CurrentLook());
}

void Element::PaintChildren(Canvas& canvas) {
  // By index: an element that the program paints may change the tree.
  for (size_t index = 0; index < m_children.size(); ++index) {
    ElementPtr(m_children[index])->PaintTree(canvas);
  }
}

void Element::PaintBox(Canvas& canvas, const Look& look) const {
  canvas.DrawBox(m_rect, OwnStyle().radius, look.fill, look.border);
  canvas.DrawBottomLine(m_rect, look.line);
}

Element* Element::HitTest(POINT point) {
  const bool inside = Contains(m_rect, point);
  if (!IsVisible() || (!inside && traits.clipsChildren)) return nullptr;
  for (const ElementPtr& child : m_children | std::views::reverse) {
    if (Element* hit = child->HitTest(point)) return hit;
  }
  const bool stops = TakesPointer() || IsOpaque() || traits.dragsWindow ||
                     !traits.toolTip.IsEmpty() || (m_parent && m_parent->HasRows());
  return inside && stops ? this : nullptr;
}

HCURSOR Element::Cursor() const {
  if (traits.cursor) return traits.cursor;
  return OwnStyle().handCursor ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
}

void Element::OnClick() {
  OnStateChanged(m_state | kStateSelected, m_state);
  SendMessageEvent(WM_COMMAND, LOWORD(traits.id));
}

bool Element::OnKey(UINT key) {
  if (!IsFocused() || (key != VK_SPACE && key != VK_RETURN)) return false;
  OnClick();
  return true;
}

}  // namespace plexa
