#pragma once

#include "host/TimeMgr.h"
#include "platform/window/Handles.h"
#include "ui/controls/CustomPlexa.h"

// An element that plays a strip of frames in a loop, and reports clicks and hovering. UI thread.
class CUpdateBtn : public CCustomPlexa, public ITimeMgrCallBack {
 public:
  using ClickCallback = void();
  using StateCallback = void(UINT state, UINT previousState);

  // The frames lie side by side. Without the image the element paints nothing, but still works.
  void LoadImage(const CString& file, UINT frames);

  void SetClickCallback(ClickCallback* callback) { m_pfnClick = callback; }
  void SetStateCallback(StateCallback* callback) { m_pfnState = callback; }

  // Sets the pace. The timer only runs while the element gets painted, so an idle program sleeps.
  void StartTimer(UINT elapseMs) { m_elapseMs = elapseMs; }
  void SetVisible(BOOL visible);

  STDMETHODIMP OnPaint(HDC dc, UINT_PTR) override;
  STDMETHODIMP OnMouse(UINT code, UINT_PTR, UINT_PTR, UINT_PTR) override;
  STDMETHODIMP OnCreate(UINT_PTR) override { return S_OK; }
  STDMETHODIMP OnStateChanged(UINT state, UINT previousState, UINT_PTR) override;
  void OnTimeMgrTimer() override;

 private:
  void StopTimer();

  ClickCallback* m_pfnClick = nullptr;
  StateCallback* m_pfnState = nullptr;
  UINT m_elapseMs = 0;
  bool m_bPaintedSinceTick = false;
  UniqueGdi<HBITMAP> m_hStrip;
  SIZE m_frameSize{};
  UINT m_frameCount = 0;
  UINT m_frame = 0;
};

// As the last child of `parent`; null on failure.
CComPtr<CUpdateBtn> CreateUpdateBtn(plexasUI::IplexaContainer* parent, const RECT& rect);
