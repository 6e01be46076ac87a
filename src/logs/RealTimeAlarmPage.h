#pragma once

#include <memory>

#include "logs/RealLogCtrl.h"
#include "sdk/ConfigPage.h"

// The main window's page for the alarm view, or for the audit-log view. UI thread.
class CRealTimeAlarmPage final : public CPlexaEventSink, public IConfigPage {
 public:
  // The main window and the data manager, which may be null, outlive the page.
  CRealTimeAlarmPage(IMainWindow* mainWindow, IplexaContainer* host, ILocalDataMgr* dataMgr,
                     LogViewKind kind);

  int GetPageId() override { return 1; }
  void Show(BOOL show) override;

  // The vulnerability-log feed has results.
  void RefreshLeakLog();

  // The view's buttons and operations follow whoever is signed in now.
  void ApplyUserRights() {
    if (m_pView) m_pView->ApplyUserRights();
  }

  // The main window relays these texts; no view has a use for them.
  void OnNotify6033(const wchar_t* /*text*/) {}
  void OnNotifyText(WPARAM, const wchar_t* /*text*/) {}

 private:
  UINT OnElementClick(int id, IDispatch* sender) override;

  CComPtr<IplexaPage> m_spRoot;
  CComPtr<IplexaContainer> m_spViewHost;
  std::shared_ptr<ICtrl> m_pView;
  CAtlAdviser m_adviser;
};
