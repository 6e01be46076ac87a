#include "ui/controls/ProgressControl.h"

#include <algorithm>

#include "ui/controls/PageXmlRegistry.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Resources.h"

namespace {

constexpr UINT kStepMs = 40;
constexpr int kStepPixels = 3;
constexpr int kCapWidth = 5;

// Copies columns of one image to columns of the bar, as many rows of it as the bar is high.
class Slicer {
 public:
  Slicer(Gdiplus::Graphics& graphics, const RECT& bar, Gdiplus::Bitmap* image)
      : m_graphics(graphics), m_bar(bar), m_pImage(image) {}

  // 0 for an image that is missing.
  int GetImageWidth() const { return m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0; }
  int GetBarWidth() const { return m_bar.right - m_bar.left; }

  void Copy(int from, int fromWidth, int to, int toWidth) const {
    if (GetImageWidth() == 0 || fromWidth <= 0 || toWidth <= 0) return;
    const int height = m_bar.bottom - m_bar.top;
    const Gdiplus::Rect target(m_bar.left + to, m_bar.top, toWidth, height);
    m_graphics.DrawImage(m_pImage, target, from, 0, fromWidth, height, Gdiplus::UnitPixel);
  }

 private:
  Gdiplus::Graphics& m_graphics;
  RECT m_bar;
  Gdiplus::Bitmap* m_pImage;
};

void DrawBackground(const Slicer& slicer) {
  const int image = slicer.GetImageWidth();
  const int bar = slicer.GetBarWidth();
  slicer.Copy(0, kCapWidth, 0, kCapWidth);
  slicer.Copy(kCapWidth, image - 2 * kCapWidth, kCapWidth, bar - 2 * kCapWidth);
  slicer.Copy(image - kCapWidth, kCapWidth, bar - kCapWidth, kCapWidth);
}

// The image is a pattern that repeats; what the offset pushes out on the right returns on the left.
void DrawRay(const Slicer& slicer, int filled, int offset) {
  const int image = slicer.GetImageWidth();
  const int wrapped = std::max(filled + offset - image, 0);
  const int straight = filled - wrapped;
  slicer.Copy(image - offset - straight, straight, wrapped, straight);
  slicer.Copy(image - wrapped, wrapped, 0, wrapped);
}

// The head of the filled part, squeezed while that is the shorter.
void DrawForeground(const Slicer& slicer, int filled) {
  const int width = std::min(slicer.GetImageWidth(), filled);
  slicer.Copy(0, slicer.GetImageWidth(), filled - width, width);
}

}  // namespace

CProgressControl* CProgressControl::Create(IplexaContainer* parent, const RECT* rect) {
  if (!parent || !rect) return nullptr;
  const auto control = CComObject<CProgressControl>::Create();
  const auto element = control ? control->QueryElement() : nullptr;
  if (!element || FAILED(parent->AppendChild(element))) return nullptr;
  element->SetFlags(kAnchorLeft | kAnchorRight | kAnchorBottom);
  element->SetRect(rect, TRUE);
  return control;
}

HRESULT CProgressControl::OnCreate(UINT_PTR) {
  CResLoaderBase resources;
  resources.Create(PageXmlRegistry::Instance()->progressCtrlXml);
  m_pBackground = LoadSkinImage(resources.GetText(L"IDI_PROGRESS_BACKGROUND"));
  m_pForeground = LoadSkinImage(resources.GetText(L"IDI_PROGRESS_FOREGROUND"));
  m_pRay = LoadSkinImage(resources.GetText(L"IDI_PROGRESS_RAY"));
  return S_OK;
}

HRESULT CProgressControl::OnPaint(HDC dc, UINT_PTR) {
  const RECT bar = GetElementRect(QueryElement());
  Gdiplus::Graphics graphics(dc);
  // Anything smoother would blend the edges of the slices with what lies beyond them.
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  const int filled = std::min<int>(m_position, bar.right - bar.left);
  DrawBackground({graphics, bar, m_pBackground.get()});
  DrawRay({graphics, bar, m_pRay.get()}, filled, m_rayOffset);
  DrawForeground({graphics, bar, m_pForeground.get()}, filled);
  return S_OK;
}

void CProgressControl::SetPos(int position) {
  m_position = std::clamp(position, 0, kMaximum);
  if (m_position == 0) return StopAnimation();
  if (m_timer.IsRunning()) return;
  m_timer.Start(kStepMs, [this] {
    m_rayOffset = (m_rayOffset + kStepPixels) % kMaximum;
    Redraw();
  });
}

void CProgressControl::Show(BOOL show) {
  ShowElement(show);
  if (!show) StopAnimation();
}

void CProgressControl::StopAnimation() {
  m_timer.Stop();
  m_rayOffset = 0;
}
