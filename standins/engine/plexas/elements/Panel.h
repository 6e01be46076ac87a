// The plain containers.
#pragma once

#include "standins/engine/plexas/elements/ElementImpl.h"

namespace plexa {

class Panel : public ContainerImpl<IplexaPage, IplexaPanel> {
 public:
  STDMETHODIMP SetImage(ImageId background) override;
  STDMETHODIMP SetAlpha(int alpha) override;
  STDMETHODIMP GetAlpha(int* alpha) override { return Give(alpha, m_opacity); }

 private:
  void Paint(Canvas& canvas) override;
  bool IsOpaque() const override;

  ImageId m_background = 0;
};

// Painted by the object that it is aggregated into.
class Host : public ContainerImpl<IplexaHost> {
 public:
  STDMETHODIMP Invalidate(BOOL now) override;

 private:
  void Paint(Canvas& canvas) override;
  bool TakesPointer() const override { return true; }
  void OnAppended() override;
  void OnStateChanged(UINT state, UINT previous) override;

  CComPtr<Iplexa_outer> Outer() { return QueryAs<Iplexa_outer>(Interface()); }

  bool m_created = false;
};

}  // namespace plexa
