/*
 * Builds the page from its XML layout, routes clicks on its elements to the scan and mode code,
 * and fills in the figures of the last scan. The figures are read from the data manager when the
 * page is shown with that manager idle, or when RefreshScanInfo is called. Reading them also
 * settles m_bHasWhiteList, which decides whether the figures and the mode controls are visible, so
 * UpdateWhiteListInfo has to run before UpdateModeSection.
 */
#include "whitelist/ProgramWhiteListPage.h"

#include <shlwapi.h>

#include "host/CustomizeCfg.h"
#include "host/HostSettingHolder.h"
#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "ui/controls/PageXmlRegistry.h"
#include "whitelist/ScanRoots.h"
#include "whitelist/ScanTexts.h"

CProgramWhiteListPage::CProgramWhiteListPage(IMainWindow& mainWindow, IplexaContainer* host,
                                             ILocalDataMgr* dataMgr)
    : m_mainWindow(mainWindow),
      m_pDataMgr(dataMgr),
      m_pDataMgr2(dynamic_cast<ILocalDataMgr2*>(dataMgr)),
      m_scanRoots(BuildScanRoots()) {
  const CString& layout = PageXmlRegistry::Instance()->whiteListPageXml;
  m_pRoot = LoadElementFromXml(layout, host);
  m_resources.Create(layout);
  for (const int id :
       {kScanButton, kCancelButton, kModeArea, kAlarmSelector, kOffSelector, kProtectSelector}) {
    m_adviser.Advise(Find(id), this);
  }
  SetVisible({kCancelButton}, false);

  LoadHostSetting(&HostSettingHolder::Instance());
  // Null is restored on failure, whatever the call has left in its out parameter.
  if (!InitQuilOperator()) {
    m_pQuilOperator = nullptr;
    LogTrace(L"create CreateQuilOperator() failed......");
  }
  SetLogo();
}

// The library stays loaded.
bool CProgramWhiteListPage::InitQuilOperator() {
  const CString path = GetInstallSubPath(L"QuilCore.dll");
  auto* init = GetExport<InitQuilFrameworkFn>(
      PathFileExistsW(path) ? TrustedLoadLibrary(path) : nullptr, "InitQuilFramework");
  return init && init(0, &m_pQuilOperator);
}

void CProgramWhiteListPage::SetLogo() {
  const CString file = CustomizeCfg::Instance().GetEntLogo();
  const auto logo =
      GetElementById<IplexaImage>(GetElementById<IplexaContainer>(m_pRoot, kLogoArea), kLogo);
  // Without a configured file the picture from the layout stays.
  if (logo && !file.IsEmpty()) logo->SetImageFile(CComBSTR(file));
}

void CProgramWhiteListPage::SetVisible(std::initializer_list<int> ids, bool visible) {
  for (const int id : ids)
    SetElementVisible(Find(id), visible);
}

// Progress comes often, and mostly changes nothing.
void CProgramWhiteListPage::SetText(int id, const CString& text) {
  const auto element = Find(id);
  if (GetElementText(element) != text) SetElementText(element, text);
}

// Every control of the page scans or sets the mode; the console's own tasks do not come this way.
UINT CProgramWhiteListPage::OnElementClick(int id, IDispatch*) {
  // Checked again at each click, since the enabling done by ApplyUserRights is only as fresh as
  // its last call.
  if (!MayAct(m_mainWindow, Right::kProtection)) return 0;
  switch (id) {
    case kScanButton:
      StartFullScan(0, true);
      break;
    case kCancelButton:
      OnCancelClick();
      break;
    case kModeArea:
      OnModeAreaClick();
      break;
    case kAlarmSelector:
      OnModeClick(kWorkModeAlarm);
      break;
    case kOffSelector:
      OnModeClick(kWorkModeOff);
      break;
    case kProtectSelector:
      OnModeClick(kWorkModeProtect);
      break;
  }
  return 0;
}

void CProgramWhiteListPage::Show(BOOL show) {
  SetElementVisible(m_pRoot, show);
  if (show) {
    ApplyUserRights();
    // m_workMode is a copy of the setting and is read anew here. During a scan it is only stored;
    // LeaveScanning draws it through UpdateModeSection.
    if (IHostSetting* settings = GetHostSetting()) settings->GetWorkMode(&m_workMode);
    // Has to precede RefreshScanInfo, because ShowScanAgain does nothing while the image id is 0.
    m_scanAgainImage = GetResourceImage(L"IDI_SCAN_AGAIN_BTN");
    // While a scan runs, the page shows its progress.
    if (m_pDataMgr && m_pDataMgr->GetTaskState() == kTaskIdle) {
      PlayAnimation(false, 1);
      RefreshScanInfo();
    }
  }
  RedrawElement(m_pRoot);
}

// A one-time-password user has no role, and so may not.
void CProgramWhiteListPage::ApplyUserRights() {
  const bool allowed = MayAct(m_mainWindow, Right::kProtection);
  for (const int id : {kScanButton, kCancelButton, kModeArea, kAlarmSelector, kOffSelector,
                       kProtectSelector, kAlarmDescription, kOffDescription, kProtectDescription}) {
    SetElementEnabled(Find(id), allowed);
  }
}

void CProgramWhiteListPage::RefreshScanInfo() {
  // The flag stays set until this thread has handled the scan's end, even if the data manager is
  // idle already. Count and duration belong to UpdateProgressUI until then.
  if (m_mainWindow.IsScanning()) return;
  UpdateWhiteListInfo();
  UpdateModeSection();
}

void CProgramWhiteListPage::UpdateWhiteListInfo() {
  // Stands only without a data manager, and keeps the mode controls visible then. Otherwise
  // ShowScanResult replaces it.
  m_bHasWhiteList = true;
  if (!m_pDataMgr) return;
  ShowScanTime(false);
  ShowScanResult();
}

void CProgramWhiteListPage::ShowScanResult() {
  constexpr int kLastScanChars = 64;
  const CString lastScan = FillText(kLastScanChars, [&](wchar_t* text) {
    if (m_pDataMgr2) m_pDataMgr2->GetLastScanInfo(text, kLastScanChars);
  });
  const int count = m_pDataMgr->QueryFileCount(nullptr);
  // kNoWhiteList is a marker and no count: it hides the figures and is written as 0.
  m_bHasWhiteList = count != kNoWhiteList;

  if (!lastScan.IsEmpty()) ShowScanAgain();
  ShowFigures(m_bHasWhiteList);
  SetText(kLastScan, lastScan);
  SetText(kCount, FormatText(L"%d", m_bHasWhiteList ? count : 0));
}

void CProgramWhiteListPage::ShowScanTime(bool log) {
  // The null buffers ask for the return values alone, the times in seconds. Without the second
  // interface both are 0 and the duration reads 00:00:00; a start of 1000 and an end of 1090 give
  // 00:01:30.
  const int64_t end = m_pDataMgr2 ? m_pDataMgr2->GetLastScanInfo(nullptr, 0) : 0;
  const int64_t start = m_pDataMgr2 ? m_pDataMgr2->GetScanTime(nullptr, 0) : 0;
  if (log) LogTrace(L"取得扫描开始结束时间为：%I64d : %I64d", end, start);
  SetText(kDuration, FormatScanDuration(start, end));
  // EnterScanning has put the wording for a running scan here, so the label is set along with the
  // figure.
  SetText(kDurationLabel, m_resources.GetString(L"IDS_LAST_SCAN_USE_TIME"));
}

void CProgramWhiteListPage::ShowFigures(bool show) {
  SetVisible({kCountLabel, kCount, kLastScanLabel, kLastScan, kDurationLabel, kDuration}, show);
}

void CProgramWhiteListPage::ShowScanAgain() {
  if (m_scanAgainImage) SetElementPictureById(m_pRoot, kScanButton, m_scanAgainImage);
}
