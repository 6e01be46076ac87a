// The tabs, and the pages behind them.
#include "host/HostSettingHolder.h"
#include "host/Paths.h"
#include "host/SignInState.h"
#include "host/loader/TrustedLoader.h"
#include "logs/RealTimeAlarmPage.h"
#include "mainwnd/MainDlg.h"
#include "ui/UiSession.h"
#include "ui/engine/UiEngineContext.h"
#include "whitelist/ConfigManagementPage.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

struct PagePlace {
  PageType type;
  int tabId;
  int containerId;
};

constexpr PagePlace kPages[] = {
    {kWhiteListPage, 1009, 1014}, {kAlarmPage, 1011, 1015}, {kLogPage, 1010, 1016},
    {kConfigPage, 1012, 1017},    {kVirusPage, 1018, 1019},
};

bool HasAntivirusModules() {
  const UiEngineContext& context = UiEngineContext::Instance();
  return context.IsModuleEnabled(L"brov_av") &&
         (context.IsModuleEnabled(L"engine_av") || context.IsModuleEnabled(L"engine_bd_ics"));
}

// The library stays loaded.
IConfigPage* CreateVirusPage(IplexaContainer* container, ILocalDataMgr* dataMgr) {
  const HMODULE library = TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\rudozo\\SormelUI.dll"));
  auto* create = GetExport<CreatePlexaUIPageFn>(library, "CreatePlexaUIPage");
  return create ? create(g_pPlexaRoot, container, 0, dataMgr) : nullptr;
}

}  // namespace

// False when a tab is missing; only the antivirus page's may be.
bool CMainDlg::InitTabs() {
  for (const auto& [type, tabId, containerId] : kPages) {
    m_tabs[type] = GetElementById(m_content.root, tabId);
    if (!m_tabs[type] && type != kVirusPage) return false;
  }
  for (const auto& [type, tabId, containerId] : kPages) {
    m_adviser.Advise(m_tabs[type], this);
    m_containers[type] = GetElementById<IplexaContainer>(m_content.root, containerId);
  }
  if (!m_containers[kVirusPage] || !HasAntivirusModules()) RemoveVirusTab();
  return true;
}

// The tabs behind it each move up one place.
void CMainDlg::RemoveVirusTab() {
  if (!m_tabs[kVirusPage]) return;
  SetElementVisible(m_tabs[kVirusPage], FALSE);

  RECT gap = GetElementRect(m_tabs[kVirusPage]);
  for (const PageType type : {kAlarmPage, kLogPage, kConfigPage}) {
    SetElementRect(m_tabs[type], std::exchange(gap, GetElementRect(m_tabs[type])));
  }
}

// The answer is the engine's: whether the click is used up.
bool CMainDlg::OnTabClick(int id) {
  const auto page = std::ranges::find(kPages, id, &PagePlace::tabId);
  if (page == std::end(kPages) || m_bLocked) return false;
  ShowPage(page->type, FALSE);
  return page->type != kVirusPage;
}

UINT CMainDlg::ClickTab(PageType type) {
  return OnTabClick(std::ranges::find(kPages, type, &PagePlace::type)->tabId);
}

// Empty on failure.
std::shared_ptr<IConfigPage> CMainDlg::CreatePageByType(PageType type) {
  IplexaContainer* container = m_containers[type];
  ILocalDataMgr* dataMgr = GetLocalDataMgr();
  switch (type) {
    case kWhiteListPage:
      return std::make_shared<CProgramWhiteListPage>(*this, container, dataMgr);
    case kAlarmPage:
      return std::make_shared<CRealTimeAlarmPage>(this, container, dataMgr, LogViewKind::kAlarms);
    case kLogPage:
      return std::make_shared<CRealTimeAlarmPage>(this, container, dataMgr, LogViewKind::kLogs);
    case kConfigPage:
      return std::make_shared<CConfigManagementPage>(*this, container, dataMgr);
    case kVirusPage:
      return std::shared_ptr<IConfigPage>(CreateVirusPage(container, dataMgr));
    default:
      return nullptr;
  }
}

// Unless it is forced, it does nothing while nobody has signed in.
void CMainDlg::ShowPage(PageType type, BOOL force) {
  if (!g_bOtpLogin) {
    if (g_pSharedMemory) RefreshLogonUser();
    if (UiSession::Instance().GetUserName().IsEmpty() && !force) return;
  }

  HideOtherPages(type);
  if (!m_mapPages.contains(type)) {
    if (const auto page = CreatePageByType(type)) {
      page->m_quitApp = [this](int exitCode) { QuitApp(exitCode); };
      m_mapPages[type] = page;
    }
  }
  SwitchToPage(type);
}

void CMainDlg::HideOtherPages(PageType type) {
  for (const auto& [other, page] : m_mapPages) {
    if (other != type) page->Show(FALSE);
  }
}

// The disabled look marks the active tab.
void CMainDlg::SwitchToPage(PageType type) {
  for (const PagePlace& place : kPages) {
    SetElementEnabled(m_tabs[place.type], place.type != type);
    SetElementVisible(m_containers[place.type], place.type == type);
  }
  if (IConfigPage* page = FindPage(type)) page->Show(TRUE);
}

// So that it follows a new user's rights. The configuration page looks the same to everybody.
void CMainDlg::ReshowCurrentPage() {
  for (const PageType type : {kWhiteListPage, kAlarmPage, kLogPage, kVirusPage}) {
    if (IsElementVisible(m_containers[type])) return ShowPage(type, FALSE);
  }
}

// A role may have been given or taken away while a page or a dialog was open.
void CMainDlg::ApplyUserRights() {
  if (auto* page = FindPage<CProgramWhiteListPage>(kWhiteListPage)) page->ApplyUserRights();
  for (const PageType type : {kAlarmPage, kLogPage}) {
    if (auto* page = FindPage<CRealTimeAlarmPage>(type)) page->ApplyUserRights();
  }
  if (auto* page = FindPage<CConfigManagementPage>(kConfigPage)) page->ApplyUserRights();
}
