// The elements that only show something: images and progress bars.
#pragma once

#include "standins/engine/plexas/elements/ElementImpl.h"

namespace plexa {

class Image : public ElementImpl<IplexaImage> {
 public:
  ~Image() override { StopTimer(); }

  STDMETHODIMP SetImageFile(BSTR file) override;
  STDMETHODIMP SetupAnimation(int frameMs, int, VARIANT frames) override;
  STDMETHODIMP PlayAnimation(BOOL play, int) override;
  STDMETHODIMP SetImage(ImageId image) override;

 private:
  void Paint(Canvas& canvas) override;

  static void OnTimer(UINT, UINT_PTR, void* owner, UINT_PTR, UINT_PTR);
  void StopTimer();
  int CurrentFrame() const;

  ImageId m_image = 0;
  std::vector<DWORD> m_frameEnds;  // From the start of a round, in milliseconds.
  bool m_playing = false;
  DWORD m_started = 0;
  UINT m_timer = 0;  // From one paint until the next frame is due, so none runs while out of sight.
};

class Progress : public ElementImpl<IplexaProgress> {
 public:
  STDMETHODIMP SetPosition(int percent) override;
  CString VisibleText() const override { return FormatText(L"%d%%", m_percent); }

 private:
  void Paint(Canvas& canvas) override;

  int m_percent = 0;
};

}  // namespace plexa
