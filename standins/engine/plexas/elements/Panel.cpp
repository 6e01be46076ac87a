#include "standins/engine/plexas/elements/Panel.h"

namespace plexa {

STDMETHODIMP Panel::SetImage(ImageId background) {
  m_background = background;
  Redraw();
  return S_OK;
}

STDMETHODIMP Panel::SetAlpha(int alpha) {
  m_opacity = std::clamp<int>(alpha, 0, kOpaque);
  Redraw();
  return S_OK;
}

void Panel::Paint(Canvas& canvas) {
  Element::Paint(canvas);
  if (m_style & kStyleBorder) canvas.DrawBox(m_rect, 0, kNoColor, GetLookOf(L"list_frame").border);
  if (const Picture* picture = Picture::Get(m_background)) canvas.DrawSliced(*picture, m_rect);
}

bool Panel::IsOpaque() const {
  return m_background != 0 || AlphaOf(OwnStyle().GetLook().fill) != 0;
}

STDMETHODIMP Host::Invalidate(BOOL now) {
  Redraw();
  const Surface* surface = GetSurface();
  if (now && surface && IsShown() && !Canvas::IsRendering()) UpdateWindow(surface->Window());
  return S_OK;
}

void Host::Paint(Canvas& canvas) {
  if (const auto outer = Outer()) canvas.WithDC(m_rect, [&](HDC dc) { outer->OnPaint(dc, 0); });
}

void Host::OnAppended() {
  const auto outer = Outer();
  if (outer && !std::exchange(m_created, true)) outer->OnCreate(0);
}

void Host::OnStateChanged(UINT state, UINT previous) {
  const auto outer = Outer();
  if (outer && ((state ^ previous) & kStateHot)) {
    outer->OnMouse(state & kStateHot ? kMouseEntered : kMouseLeft, 0, 0, 0);
    // The cursor that it chose on entering stays until the pointer leaves.
    traits.cursor = ::GetCursor();
  }
  if (outer) outer->OnStateChanged(state, previous, 0);
  Element::OnStateChanged(state, previous);
}

}  // namespace plexa
