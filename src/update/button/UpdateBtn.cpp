#include "update/button/UpdateBtn.h"

#include "ui/engine/Elements.h"
#include "ui/engine/SkinImage.h"

CComPtr<CUpdateBtn> CreateUpdateBtn(IplexaContainer* parent, const RECT& rect) {
  const CComPtr<CUpdateBtn> button = parent ? CComObject<CUpdateBtn>::Create() : nullptr;
  const auto element = button ? button->QueryElement() : nullptr;
  if (!element) return nullptr;

  SetElementRect(element, rect);
  element->SetFlags(kAnchorRight);
  parent->AppendChild(element);
  return button;
}

void CUpdateBtn::LoadImage(const CString& file, UINT frames) {
  const auto image = LoadSkinImage(file);
  HBITMAP strip = nullptr;
  if (!image || frames == 0 || image->GetHBITMAP(Gdiplus::Color::Black, &strip) != Gdiplus::Ok) {
    return;
  }
  m_hStrip.reset(strip);
  m_frameSize = {static_cast<LONG>(image->GetWidth() / frames),
                 static_cast<LONG>(image->GetHeight())};
  m_frameCount = frames;
  m_frame = 0;
}

void CUpdateBtn::SetVisible(BOOL visible) {
  ShowElement(visible);
  if (!visible) StopTimer();
}

void CUpdateBtn::OnTimeMgrTimer() {
  std::exchange(m_bPaintedSinceTick, false) ? Redraw() : StopTimer();
}

void CUpdateBtn::StopTimer() {
  TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
}

STDMETHODIMP CUpdateBtn::OnPaint(HDC dc, UINT_PTR) {
  const UniqueMemoryDC source(m_hStrip ? CreateCompatibleDC(dc) : nullptr);
  if (!source) return S_OK;

  constexpr BLENDFUNCTION kByOwnAlpha = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const RECT rect = GetElementRect(QueryElement());
  const auto [width, height] = m_frameSize;
  {
    const CSelectedObject selected(source.get(), m_hStrip.get());
    AlphaBlend(dc, rect.left, rect.top, width, height, source.get(),
               static_cast<int>(m_frame) * width, 0, width, height, kByOwnAlpha);
  }

  m_frame = (m_frame + 1) % m_frameCount;
  m_bPaintedSinceTick = true;
  if (m_nTimerId == 0 && m_elapseMs > 0) {
    CatchAll([this] { m_nTimerId = TimeMgr::GetInstance()->SetTimer(m_elapseMs, this); });
  }
  return S_OK;
}

STDMETHODIMP CUpdateBtn::OnMouse(UINT code, UINT_PTR, UINT_PTR, UINT_PTR) {
  if (code == kMouseEntered) SetCursor(LoadCursorW(nullptr, IDC_HAND));
  if (code == kMouseLeft) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return S_OK;
}

STDMETHODIMP CUpdateBtn::OnStateChanged(UINT state, UINT previousState, UINT_PTR) {
  // The click may open a message box, under which the main window may close.
  const CComPtr<CUpdateBtn> keepAlive(this);
  CatchAll([&] {
    if ((state & kStateSelected) && m_pfnClick) m_pfnClick();
    if (m_pfnState) m_pfnState(state, previousState);
  });
  return S_OK;
}
