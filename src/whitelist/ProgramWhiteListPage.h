// The first page: the state of the white list, the full-disk scan that makes it, and the protection
// mode. UI thread, except for the data manager's callbacks. The data manager has to be stopped
// before this object is destroyed.
#pragma once

#include <atomic>
#include <initializer_list>
#include <vector>

#include "host/Lifetime.h"
#include "sdk/ConfigPage.h"
#include "sdk/HostSetting.h"
#include "sdk/LocalDataMgr.h"
#include "sdk/QuilCore.h"
#include "ui/MainWindow.h"
#include "ui/engine/Elements.h"
#include "ui/engine/Events.h"
#include "ui/engine/Resources.h"

class CProgramWhiteListPage final : CPlexaEventSink, public IConfigPage, ICSScanHandler {
 public:
  // The elements of ProgramWhiteListPage.xml.
  enum ElementId {
    kLogoArea = 1800,
    kLogo = 1801,
    kAnimation = 10001,
    kPercent = 10002,
    kCountLabel = 10006,
    kCount = 10007,
    kLastScanLabel = 10008,
    kLastScan = 10009,
    kScanButton = 10010,
    kAlarmSelector = 10011,
    kOffSelector = 10012,
    kProtectSelector = 10013,
    kModeArea = 10014,
    kAlarmDescription = 10015,
    kOffDescription = 10016,
    kProtectDescription = 10017,
    kDurationLabel = 10021,
    kDuration = 10022,
    kCancelButton = 10031,
  };

  // `dataMgr` may be null.
  CProgramWhiteListPage(IMainWindow& mainWindow, IplexaContainer* host, ILocalDataMgr* dataMgr);

  int GetPageId() override { return 0; }
  void Show(BOOL show) override;
  void OnExit(BOOL forced) override;
  void OnConfigChanged() override;

  // The white list was changed from elsewhere.
  void RefreshScanInfo();

  // For the console's task of that id, or for the user with 0. Only an interactive call says why
  // it does not start.
  void StartFullScan(int taskId, bool interactive);
  // Does nothing unless that is the task in the share.
  void CancelScanTask(int taskId);

  // Enables the controls for whoever is signed in now.
  void ApplyUserRights();

 private:
  enum ScanningStatus { kNotScanning, kWhiteListScanning, kVirusScanning };

  // The page: ProgramWhiteListPage.cpp
  CComPtr<IplexaElement> Find(int id) const { return GetElementById(m_pRoot, id); }
  void SetVisible(std::initializer_list<int> ids, bool visible);
  void SetText(int id, const CString& text);
  UINT OnElementClick(int id, IDispatch*) override;
  bool InitQuilOperator();
  void SetLogo();
  void UpdateWhiteListInfo();
  void ShowScanResult();
  void ShowScanTime(bool log);
  void ShowFigures(bool show);
  void ShowScanAgain();

  // The scan: ProgramWhiteListPageScan.cpp
  ScanningStatus CheckScanningStatus(int taskId);
  int StartScan(int taskId);
  void EnterScanning();
  void LeaveScanning();
  void AbandonScan();
  void StartAnimation();
  void PlayAnimation(bool play, int reserved = 0);
  int OnScanProgress(int, int fileCount, int percent) override;
  void OnScanEnd(int error, int) override;
  void UpdateProgressUI();
  void OnScanFinished(bool succeeded);
  void OnCancelClick();
  bool CancelScan();
  void TellTray(WPARAM outcome);
  void SetScanEndStatus(int scanStatus);
  void CheckQuitProcess();
  void EndTask();

  // The protection mode: ProgramWhiteListPageMode.cpp
  void UpdateWorkModeUI(int mode);
  void UpdateModeSection();
  BOOL SetWorkMode(int mode, bool displayOnly);
  void OnModeClick(WorkMode mode);
  void OnModeAreaClick();

  IMainWindow& m_mainWindow;
  ILocalDataMgr* const m_pDataMgr;
  ILocalDataMgr2* const m_pDataMgr2;  // Null too with an older library.
  IQuilOperator* m_pQuilOperator = nullptr;

  CComPtr<IplexaPage> m_pRoot;  // Null when the layout could not be built.
  CResLoaderBase m_resources;
  CAtlAdviser m_adviser;
  ImageId m_scanAgainImage = 0;

  bool m_bHasWhiteList = false;
  int m_workMode = kWorkModeOff;
  bool m_bClosing = false;

  const std::vector<CString> m_scanRoots;
  DWORD m_scanStartTick = 0;  // Unlike the time of day, this never goes back.
  std::atomic<int> m_fileCount = 0;
  std::atomic<int> m_percent = 0;
  // Renewed when a scan is over, so that its queued progress cannot overwrite the result.
  Lifetime m_scanLifetime;
};
