#pragma once

#include "ui/engine/Events.h"
#include "update/StatusBar.h"

// For callers that have an element and a sink. The first two set the element's visible bit, the
// second redraws it at once as well. The third advises the sink on the element of that id, for as
// long as the adviser keeps it.
HRESULT ShowElementStyle(IplexaElement* element, BOOL show);
HRESULT ShowElementAndRedraw(IplexaElement* element, BOOL show);
HRESULT AdviseElementById(IplexaContainer* parent, int id, BOOL deep, IDispatch* sink,
                          CAtlAdviser& adviser);

// The strip at the bottom of the main window: the logo, the update button, and the two tips
// windows that float beside that. UI thread.
class CStatusBarPanel final : public CPlexaEventSink, public IStatusBar {
 public:
  static CStatusBarPanel* GetInstance();

  // TRUE at once when the layout has been built before, whatever came of the rest.
  BOOL Create(IplexaContainer* parent);

  // With the main window: everything in the status bar lets go of the engine's objects.
  void Destroy();

  // 0 takes the update button away, anything else brings it back.
  void SetConnectState(int state);

  RECT GetRect(BOOL refresh);
  void RedrawIfIdle();

  // The same as a click on the update button, for a caller that passes four values.
  void __stdcall OnUpdateButtonClick(UINT, UINT, UINT, UINT);

  void SetUpdateState(int state) override;
  BOOL ShowServerTips(BOOL show) override;
  void WakePollThread() override;

 private:
  BOOL InitChildren();
  BOOL AdviseUpdateButton();
  BOOL CreateTipsWindows();
  void ApplyCustomLogo();

  UINT OnElementClick(int id, IDispatch* sender) override;
  LONG OnElementEvent2(UINT state, UINT previousState, IDispatch* sender) override;

  CComPtr<IplexaPage> m_pStatusBar;
  CAtlAdviser m_adviser;
  int m_updateState = kStatusUnknown;  // As the update dialog last said.
  int m_connectState = 1;
  RECT m_rect{};
};
