/*
 * Shows the product's title, version and link in a single dialog whose panels take turns.
 * BindElements checks the layout, subscribes to the clickable elements and opens the main panel.
 * Clicks then arrive in OnElementClick by element id, while UM_SHOW_ABOUT can bring the main panel
 * back. Version texts are read again each time their panel is shown.
 */
#include "mainwnd/dialogs/AboutDlg.h"

#include "host/Paths.h"
#include "logs/AlarmActions.h"
#include "res/resource.h"
#include "ui/engine/Resources.h"

namespace {

// These ids must match the elements in AboutDlg.xml.
constexpr int kMainPanelId = 2014;
constexpr int kTitleId = 2021;
constexpr int kVersionId = 2022;
constexpr int kLinkId = 2025;
constexpr int kDetailsButtonId = 2026;
constexpr int kCloseButtonId = 2027;
constexpr int kDetailsPanelId = 2031;
constexpr int kDetailsVersionId = 2036;
constexpr int kDetailsFolderId = 2037;
constexpr int kNoticePanelId = 2041;

constexpr int kPanelIds[] = {kMainPanelId, kDetailsPanelId, kNoticePanelId};
constexpr LPARAM kMainMode = 0;

}  // namespace

CAboutDlg& CAboutDlg::GetInstance() {
  static CAboutDlg instance;
  return instance;
}

CAboutDlg::CAboutDlg()
    : CPlexaDialog({IDD_ABOUT_OR_OTP, L"AboutDlg.xml", DialogFrame::kTopLevel, kShowOnly}) {}

CString CAboutDlg::GetDatVersionSuffix() {
  const CString version = ReadClientInfo(L"ver");
  // A version of 1.2 gives " (1.2)"; an empty one stays empty, so no bare brackets appear.
  return version.IsEmpty() ? version : FormatText(L" (%s)", version);
}

bool CAboutDlg::BindElements() {
  SetProductTitle(kTitleId, LoadText(IDS_ABOUT));
  if (!HasElements({kMainPanelId, kDetailsPanelId, kNoticePanelId, kTitleId, kDetailsButtonId,
                    kCloseButtonId, kVersionId, kLinkId})) {
    return false;
  }
  for (const int id : {kDetailsButtonId, kCloseButtonId, kLinkId}) {
    FindAndAdvise(id);
  }
  ShowMainPanel();
  // ShowPanel switches panels, not this button, so it stays hidden when the main panel returns.
  SetElementVisible(Find(kDetailsButtonId), FALSE);
  return true;
}

UINT CAboutDlg::OnElementClick(int id, IDispatch*) {
  if (id == kLinkId) OnOpenLink();
  if (id == kDetailsButtonId) OnShowDetails();
  if (id == kCloseButtonId) Close();
  return 0;
}

LRESULT CAboutDlg::OnShowAbout(UINT, WPARAM, LPARAM mode, BOOL&) {
  // Any other mode leaves the current panel as it is.
  if (mode == kMainMode) ShowMainPanel();
  return 0;
}

// Shows one panel and hides the rest; an id outside kPanelIds would hide them all.
void CAboutDlg::ShowPanel(int id) {
  for (const int panel : kPanelIds) {
    SetElementVisible(Find(panel), panel == id);
  }
}

void CAboutDlg::ShowMainPanel() {
  ShowPanel(kMainPanelId);
  SetElementText(Find(kVersionId),
                 GetResourceString(L"IDS_SAFE_VER", m_pResource) + GetDatVersionSuffix());
}

void CAboutDlg::OnShowDetails() {
  ShowPanel(kDetailsPanelId);
  SetElementText(Find(kDetailsVersionId), ReadClientInfo(L"ver"));
  SetElementText(Find(kDetailsFolderId), GetInstallDir());
}

void CAboutDlg::OnOpenLink() {
  // The address is the element's own text, so editing the label changes what opens.
  if (const auto link = Find(kLinkId)) OpenUrl(GetElementText(link));
}
