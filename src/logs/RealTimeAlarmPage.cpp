/*
 * Loads the page's elements from XML and hosts either the alarm view or the log view in them,
 * created by name through the context. The page hands the view its main window and data manager,
 * then passes on showing, rights and feed changes; its own clicks only show or hide the view's
 * host.
 */
#include "logs/RealTimeAlarmPage.h"

#include "ui/controls/PageXmlRegistry.h"
#include "ui/controls/PlexaContext.h"

namespace {

constexpr int kIdShowView = 10003;
constexpr int kIdHideView = 10018;
constexpr int kIdViewHost = 10019;
constexpr int kIdToolBar = 10036;

}  // namespace

CRealTimeAlarmPage::CRealTimeAlarmPage(IMainWindow* mainWindow, IplexaContainer* host,
                                       ILocalDataMgr* dataMgr, LogViewKind kind)
    : m_spRoot(LoadElementFromXml(PageXmlRegistry::Instance()->alarmPageXml, host)),
      m_spViewHost(GetElementById<IplexaContainer>(m_spRoot, kIdViewHost)) {
  m_adviser.Advise(GetElementById(m_spRoot, kIdShowView), this);
  m_adviser.Advise(GetElementById(m_spRoot, kIdToolBar), this);

  m_pView = GetPlexaContext()->CreatePageCtrl(
      kind == LogViewKind::kAlarms ? kAlarmViewName : kLogViewName, m_spViewHost);
  // The cast gives null for a missing view as well as for one of another type.
  if (auto* view = dynamic_cast<CRealLogCtrl*>(m_pView.get())) {
    view->m_pLocalDataMgr = dataMgr;
    view->m_pMainWindow = mainWindow;
  }
}

void CRealTimeAlarmPage::Show(BOOL show) {
  SetElementVisible(m_spRoot, show);
  if (m_pView) {
    // Rights come first, so the view does not appear with the previous user's buttons.
    if (show) m_pView->ApplyUserRights();
    m_pView->Show(show);
  }
  RedrawElement(m_spRoot);
}

void CRealTimeAlarmPage::RefreshLeakLog() {
  if (auto* view = dynamic_cast<CRealLogCtrl*>(m_pView.get())) view->OnLeakLogChanged();
}

UINT CRealTimeAlarmPage::OnElementClick(int id, IDispatch*) {
  if (id == kIdShowView || id == kIdHideView) SetElementVisible(m_spViewHost, id == kIdShowView);
  return 0;
}
