// A progress bar along whose filled part a sheen travels. UI thread only.
#pragma once

#include <memory>

#include "ui/controls/CustomPlexa.h"
#include "ui/engine/SkinImage.h"
#include "ui/engine/UiThread.h"

class CProgressControl : public CCustomPlexa {
 public:
  // A position is the width of the filled part, in pixels of a bar that is this wide.
  static constexpr int kMaximum = 778;

  // Null on failure. The parent's element tree owns the bar; hold a CComPtr to be sure of it
  // longer.
  static CProgressControl* Create(IplexaContainer* parent, const RECT* rect);

  // Any position but 0 starts the animation, whose next step shows it.
  void SetPos(int position);
  int GetPosForTesting() const { return m_position; }
  // Hiding stops the animation and keeps the position.
  void Show(BOOL show);

  STDMETHODIMP OnCreate(UINT_PTR) override;
  STDMETHODIMP OnPaint(HDC dc, UINT_PTR) override;

 private:
  void StopAnimation();

  std::unique_ptr<Gdiplus::Bitmap> m_pBackground;
  std::unique_ptr<Gdiplus::Bitmap> m_pForeground;
  std::unique_ptr<Gdiplus::Bitmap> m_pRay;
  int m_rayOffset = 0;
  int m_position = 0;
  UiTimer m_timer;
};
