// The one top-level window: tabs and pages, the lock, the console's commands and the icon in the
// notification area. UI thread. Each subject below has a source file of its own.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>

#include "host/FamilyPrograms.h"
#include "host/Messages.h"
#include "mainwnd/FCTrayIcon.h"
#include "mainwnd/LoginDlg.h"
#include "mainwnd/ServiceWatcher.h"
#include "sdk/ConfigPage.h"
#include "sdk/Installation.h"
#include "sdk/LocalDataMgr.h"
#include "sdk/plexa/Elements.h"
#include "ui/AwaitedDialog.h"
#include "ui/MainWindow.h"
#include "ui/engine/UiThread.h"

// From other components in this process. lParam is the number of a text that the sender put in
// LiveRequests<CString>, and the window takes it back, sent or posted: a file, an address, a
// device's id, or a text for the alarm page. Any other lParam but 0 is ignored.
constexpr UINT UM_ADD_TO_WHITELIST = 1031;
constexpr UINT UM_OPEN_URL = 1039;
constexpr UINT UM_DEVICE_READ_ONLY = 1040;
constexpr UINT UM_DEVICE_READ_WRITE = 1041;
constexpr UINT UM_ALARM_PAGE_NOTIFY = 6033;
constexpr UINT UM_ALARM_PAGE_TEXT = 0x8400;
constexpr UINT UM_RELOAD_CONFIG = 0x8003;  // No text; counts as the user's activity.

enum PageType : int { kWhiteListPage, kAlarmPage, kLogPage, kConfigPage, kVirusPage, kPageCount };

using CMainDlgTraits = CWinTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                                      WS_MINIMIZEBOX | plexasUI::kWindowEngineContent,
                                  0>;

class CMainDlg final : public CPlexaEventSink,
                       public CWindowImpl<CMainDlg, CMainDlgTraits>,
                       public CMessageFilter,
                       public CIdleHandler,
                       public FCTrayIcon,
                       public IMainWindow {
 public:
  DECLARE_WND_CLASS_EX(kMainWindowClass, CS_DBLCLKS, COLOR_WINDOW)

  ~CMainDlg() override;

  BEGIN_MSG_MAP(CMainDlg)
    MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    MESSAGE_HANDLER(WM_SIZE, OnSize)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnRaised)
    MESSAGE_HANDLER(WM_ACTIVATE, OnRaised)
    MESSAGE_HANDLER(WM_SETCURSOR, OnRaised)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(UM_SCAN_PROGRESS, OnScanProgress)
    MESSAGE_HANDLER(UM_SCAN_CANCELLED, OnScanEnded)
    MESSAGE_HANDLER(UM_OPEN_WHITELIST_MANAGE, OnOpenWhiteListManage)
    MESSAGE_HANDLER(UM_OPEN_MAIN_PANEL, OnOpenMainPanel)
    MESSAGE_HANDLER(UM_SHOW_MAIN, OnShowMain)
    MESSAGE_HANDLER(UM_SCAN_TASK, OnStartServerScan)
    MESSAGE_HANDLER(UM_CANCEL_SCAN_TASK, OnCancelServerScan)
    MESSAGE_HANDLER(UM_VIRUS_SCAN_TASK, OnVirusScanTask)
    MESSAGE_HANDLER(UM_CANCEL_VIRUS_SCAN_TASK, OnCancelVirusScanTask)
    MESSAGE_HANDLER(UM_WHITELIST_COUNT_CHANGED, OnUpdateWhiteListCount)
    MESSAGE_HANDLER(UM_OPEN_SETTING, OnOpenSetting)
    MESSAGE_HANDLER(GetTrayExitMessage(), OnClose)
    MESSAGE_HANDLER(GetWorkModeMessage(), OnWorkModeChanged)
    MESSAGE_HANDLER(UM_WORK_MODE_CHANGED, OnWorkModeChanged)
    MESSAGE_HANDLER(UM_USER_CHANGED, OnUpdateLoginUser)
    MESSAGE_HANDLER(UM_LEAK_LOG_CHANGED, OnLeakLogChanged)
    MESSAGE_HANDLER(UM_ADD_TO_WHITELIST, OnAddToWhiteList)
    MESSAGE_HANDLER(UM_OPEN_URL, OnOpenUrl)
    MESSAGE_HANDLER(UM_DEVICE_READ_ONLY, OnSetDeviceState)
    MESSAGE_HANDLER(UM_DEVICE_READ_WRITE, OnSetDeviceState)
    MESSAGE_HANDLER(UM_RELOAD_CONFIG, OnReloadConfig)
    MESSAGE_HANDLER(UM_ALARM_PAGE_TEXT, OnAlarmPageText)
    MESSAGE_HANDLER(UM_ALARM_PAGE_NOTIFY, OnAlarmPageText)
  END_MSG_MAP()

  // IMainWindow
  HWND GetHwnd() const override { return m_hWnd; }
  void AddChildWnd(HWND window) override { m_setChildWnd.insert(window); }
  void RemoveChildWnd(HWND window) override;
  bool IsLockOverlayVisible() const override { return m_bLocked; }
  bool CanQuitProcess() const override;
  bool IsScanning() const override { return m_bScanning; }
  void SetScanning(bool scanning) override { m_bScanning = scanning; }
  bool IsTrayShown() const override { return m_bTrayShown; }
  bool IsTrayProgress() const override { return m_bTrayProgress; }
  CComPtr<IplexaTheme> GetCheckedStyle() const override { return m_pGreenStyle; }
  CComPtr<IplexaTheme> GetUncheckedStyle() const override { return m_pGreyStyle; }
  bool WarnIfServerScanning() override;
  bool LockSharedFileMap() override;
  void UnlockSharedFileMap() override;
  ScanningTaskShare* GetScanningInfo() override;

  // Null without its library.
  ILocalDataMgr* GetLocalDataMgr() const { return m_pLocalDataMgr.get(); }

  // Null while there is no content.
  IplexaContainer* GetRootElement() const { return m_content.root; }

  void PostOpenWhiteListManage() { PostMessageW(m_hWnd, UM_OPEN_WHITELIST_MANAGE, 0, 0); }

  // Locks the window when the mouse has rested for as long as the host's settings allow.
  void CheckIdleLock();

  // For the sign-in dialog, once somebody has signed in.
  void Unlock();

  // Whether a notice may pop up: not over the lock, and not over the family's intrusion prompt.
  bool CanPopup() const;

  // Does what the process's command line asks for, unless the window is visible already.
  void ApplyStartupCommandLine();

  // Kept for the interface: nothing in the program calls these. Each is a click on that tab, with
  // the answer that the engine gets for it.
  UINT OnWhiteListTabClick() { return ClickTab(kWhiteListPage); }
  UINT OnLogTabClick() { return ClickTab(kLogPage); }
  UINT OnAlarmTabClick() { return ClickTab(kAlarmPage); }
  UINT OnConfigTabClick() { return ClickTab(kConfigPage); }
  UINT OnVirusTabClick() { return ClickTab(kVirusPage); }

  // The bodies of the engine's notifications: one without data counts as handled.
  static UINT OnElementNotify(WPARAM, LPARAM data, IDispatch*) { return data == 0; }
  static UINT OnElementStateNotify(UINT, UINT, IDispatch*) { return 1; }

  // For EnumWindows, with the main window as `owner`: asks each of its dialogs to close.
  static BOOL CALLBACK CloseOwnedDialogsProc(HWND window, LPARAM owner);

 private:
  struct DataMgrCloser {
    void operator()(ILocalDataMgr* manager) const { manager->Uninit(); }
  };

  // MainDlg.cpp: from creation to exit.
  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnClose(UINT message, WPARAM, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
  BOOL PreTranslateMessage(MSG* message) override { return IsDialogMessageW(m_hWnd, message); }
  BOOL OnIdle() override { return FALSE; }
  UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) override;
  UINT OnElementClick(int id, IDispatch*) override;
  bool BuildUI();
  bool LoadResources(const CString& layout);
  bool InitElements();
  void StartStatusAndUpdate();
  bool CreateStatusBar();
  void SetupUpdateManager();
  void LoadLocalDataMgr();
  void SetTitle();
  bool ConfirmExit();
  void QuitApp(int exitCode);
  void SendToChildWindows(UINT message, LPARAM lParam);
  void SendLoginTimeout();
  static void CloseSettingCenter();

  // MainDlgPages.cpp
  bool InitTabs();
  void RemoveVirusTab();
  bool OnTabClick(int id);
  UINT ClickTab(PageType type);
  std::shared_ptr<IConfigPage> CreatePageByType(PageType type);
  void ShowPage(PageType type, BOOL force);
  void HideOtherPages(PageType type);
  void SwitchToPage(PageType type);
  void ReshowCurrentPage();

  // The page as that class; null when it has not been made, or is of another.
  template <class Page = IConfigPage>
  Page* FindPage(PageType type) const {
    const auto found = m_mapPages.find(type);
    return found == m_mapPages.end() ? nullptr : dynamic_cast<Page*>(found->second.get());
  }

  // MainDlgIdleLock.cpp
  LRESULT OnShowMain(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnUpdateLoginUser(UINT, WPARAM, LPARAM, BOOL&);
  static bool IsSignedIn();
  ILogonUser* RefreshLogonUser();
  void ApplyUserRights();
  void SetLocked(bool locked);
  bool LockForIdle();
  bool ShowLoginIfNeeded();
  bool OpenLoginDialog();

  // MainDlgCommands.cpp: from a second process, the console or the services.
  static UINT GetWorkModeMessage();
  LRESULT OnOpenMainPanel(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnOpenWhiteListManage(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnOpenSetting(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnStartServerScan(UINT, WPARAM taskId, LPARAM, BOOL&);
  LRESULT OnCancelServerScan(UINT, WPARAM taskId, LPARAM, BOOL&);
  LRESULT OnUpdateWhiteListCount(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnVirusScanTask(UINT, WPARAM taskId, LPARAM, BOOL&);
  LRESULT OnCancelVirusScanTask(UINT, WPARAM taskId, LPARAM, BOOL&);
  LRESULT OnWorkModeChanged(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnLeakLogChanged(UINT, WPARAM reason, LPARAM, BOOL&);
  bool BringForward();
  void SendVirusTask(int action, int taskId);
  void CheckSvrScanning();

  // MainDlgRequests.cpp: from other components in this process.
  LRESULT OnAddToWhiteList(UINT, WPARAM, LPARAM request, BOOL&);
  LRESULT OnOpenUrl(UINT, WPARAM, LPARAM request, BOOL&);
  LRESULT OnSetDeviceState(UINT message, WPARAM, LPARAM request, BOOL&);
  LRESULT OnReloadConfig(UINT, WPARAM action, LPARAM, BOOL&);
  LRESULT OnAlarmPageText(UINT message, WPARAM wParam, LPARAM request, BOOL&);

  // MainDlgScanTask.cpp
  void InitSharedInfo();

  // MainDlgTray.cpp
  LRESULT OnSysCommand(UINT, WPARAM command, LPARAM lParam, BOOL&);
  LRESULT OnSize(UINT, WPARAM kind, LPARAM, BOOL& handled);
  LRESULT OnRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnScanProgress(UINT, WPARAM percent, LPARAM fileCount, BOOL&);
  LRESULT OnScanEnded(UINT, WPARAM outcome, LPARAM, BOOL&);
  void OnLButtonDown() override;
  void EnterTray();
  void RemoveTrayIcon();
  void ShowProgressBalloon();
  void ShowScanBalloon(const CString& text, const wchar_t* title);

  std::set<HWND> m_setChildWnd;
  ServiceWatcher m_watcher;
  UniqueHandle m_hShareMapping;
  UniqueView m_pScanningInfo;
  UniqueHandle m_hLockShareFileMap;
  CString m_strTitle;

  PlexaWindowContent m_content;
  CComPtr<IplexaTheme> m_pGreenStyle;
  CComPtr<IplexaTheme> m_pGreyStyle;
  CComPtr<IplexaElement> m_pLockOverlay;
  std::array<CComPtr<IplexaElement>, kPageCount> m_tabs;
  std::array<CComPtr<IplexaContainer>, kPageCount> m_containers;
  CAtlAdviser m_adviser;

  // These go with the object, not with its window: an exit may come while a page is still inside
  // a message box or a folder picker. The pages go first and the library last.
  UniqueModule m_hLocalDataMgr;
  std::unique_ptr<ILocalDataMgr, DataMgrCloser> m_pLocalDataMgr;
  std::map<PageType, std::shared_ptr<IConfigPage>> m_mapPages;

  bool m_bLocked = true;  // Holds even when the layout has no overlay to show for it.
  bool m_bClosing = false;
  bool m_bScanning = false;
  bool m_bWasBusy = false;
  bool m_bTrayShown = false;
  bool m_bTrayProgress = false;
  int m_scanPercent = 0;
  int m_scanFileCount = 0;
  UiTimer m_checkTimer;
  UiTimer m_trayTimer;
  CLoginDlg m_loginDlg{this};
  AwaitedDialogKeeper m_awaitedDialog;
};
