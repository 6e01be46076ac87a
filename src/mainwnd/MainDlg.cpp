#include "mainwnd/MainDlg.h"

#include "host/CustomizeCfg.h"
#include "host/Paths.h"
#include "host/SignInState.h"
#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "host/system/Process.h"
#include "host/system/Shell.h"
#include "logs/leak/PageLogBlock.h"
#include "mainwnd/status/StatusBarPanel.h"
#include "sdk/FamilyLibraries.h"
#include "ui/UiSession.h"
#include "ui/engine/Resources.h"
#include "ui/engine/UiEngineContext.h"
#include "update/UpdateMgr.h"
#include "update/button/UpdateTipsWnd.h"
#include "update/dialog/UpdateDlg.h"

namespace {

constexpr int kLogoId = 1000;
constexpr int kTitleId = 1001;
constexpr int kSpareTabId = 1013;
constexpr int kStatusBarHostId = 1047;
constexpr int kLockOverlayId = 13000;
constexpr int kUnlockButtonId = 13001;

constexpr wchar_t kDialogClass[] = L"#32770";

constexpr UINT kCheckTimerMs = 10000;
constexpr int kQuitCodeClosed = 2;

// A crash on the way out must not leave a process behind that holds the single-instance mutex.
LONG WINAPI TerminateSelfFilter(EXCEPTION_POINTERS*) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
  return EXCEPTION_EXECUTE_HANDLER;
}

BOOL CALLBACK SendLoginTimeoutProc(HWND window, LPARAM mainWindow) {
  if (GetParent(window) == reinterpret_cast<HWND>(mainWindow)) {
    SendMessageW(window, GetLoginTimeoutMessage(), 0, 0);
  }
  return TRUE;
}

}  // namespace

CMainDlg::~CMainDlg() {
  DestroyWindow();
  // A page that was inside a modal loop at the exit may have started more work since.
  if (m_pLocalDataMgr) m_pLocalDataMgr->Stop();
}

LRESULT CMainDlg::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  if (CMessageLoop* loop = _Module.GetMessageLoop()) loop->AddIdleHandler(this);
  InitSharedInfo();
  g_hMainWnd = m_hWnd;
  UiEngineContext::Instance().SetMainHwnd(m_hWnd);
  m_bLocked = !IsSignedIn();
  SetConsoleWindow(this);

  BuildUI();  // Without content the window still serves the services and the console.
  m_watcher.InitForNoOperation(m_hWnd);
  CenterWindow();
  CheckSvrScanning();
  return 1;
}

bool CMainDlg::BuildUI() {
  const CString layout = GetDialogLayoutPath(L"MainWnd.xml");
  if (!StartPlexaRoot() || !LoadResources(layout)) return false;

  m_pGreyStyle = CreatePlexaTheme(L"Setting_Static_Grey_Alarm");
  m_pGreenStyle = CreatePlexaTheme(L"Setting_Static_Green_Alarm");
  if (!m_content.Load(layout, m_hWnd) || !InitElements()) return false;
  StartStatusAndUpdate();

  for (const int id : {kLogoId, kTitleId}) {
    SetElementVisible(GetElementById(m_content.root, id), FALSE);
  }
  m_content.Show(kShowOnly);
  m_content.Update();
  return true;
}

void CMainDlg::StartStatusAndUpdate() {
  if (CreateStatusBar()) SetupUpdateManager();
}

bool CMainDlg::CreateStatusBar() {
  const auto host = GetElementById<IplexaContainer>(m_content.root, kStatusBarHostId);
  if (host) host->ModifyStyle(kStyleVisible | kStyleClipChildren | kStyleTransparent, 0);
  return CStatusBarPanel::GetInstance()->Create(host);
}

void CMainDlg::SetupUpdateManager() {
  CUpdateMgr* manager = CUpdateMgr::GetInstance();
  manager->SetTipsObserver(CUpdateTipsWnd::GetInstance());
  manager->SetObserver(CUpdateDlg::GetInstance());
  manager->Init();
  CUpdateDlg::GetInstance()->SetOwnerDlg(this);
}

// The layout object and the resources on which the pages and the dialogs build.
bool CMainDlg::LoadResources(const CString& layout) {
  g_pPlexaLayout = CreatePlexaObject<IplexaLayout>(CLSID_plexaLayout);
  g_pPlexaResource = LoadPlexaResource(layout);
  if (!g_pPlexaLayout || !g_pPlexaResource) return false;

  const auto skin = GetPlexaSkin();
  skin->AttachResource(nullptr, g_pPlexaResource);
  if (const auto common = LoadPlexaResource(
          CombinePath(GetDefaultThemeDir(), L"Common\\XML\\CommonResource.xml"))) {
    skin->AttachResource(GetDesktopWindow(), common);
  }
  return true;
}

bool CMainDlg::InitElements() {
  if (!InitTabs()) return false;
  for (const int id : {kSpareTabId, kUnlockButtonId}) {
    m_adviser.Advise(GetElementById(m_content.root, id), this);
  }
  m_pLockOverlay = GetElementById(m_content.root, kLockOverlayId);
  SetLocked(m_bLocked);

  LoadLocalDataMgr();
  ShowPage(kWhiteListPage, TRUE);
  SetTitle();
  ResetIdleTime();
  m_checkTimer.Start(kCheckTimerMs, [this] { CheckIdleLock(); });
  return true;
}

void CMainDlg::LoadLocalDataMgr() {
  m_hLocalDataMgr.reset(
      TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\rudozo\\LocalDataMgr.dll")));
  if (auto* create = GetExport<CreateLocalDataMgrFn>(m_hLocalDataMgr.get(), "CreateLocalDataMgr")) {
    m_pLocalDataMgr.reset(create());
  }
}

void CMainDlg::SetTitle() {
  UiSession::Instance().SetWindowIcon(m_hWnd);
  const CString title = CustomizeCfg::Instance().GetMainTitle();
  if (!title.IsEmpty() && SetElementTextById(m_content.root, kTitleId, title)) m_strTitle = title;
  SetWindowTextW(m_hWnd, title);
}

UINT CMainDlg::OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) {
  if (message == WM_NOTIFY) return OnElementNotify(wParam, lParam, sender);
  return CPlexaEventSink::OnElementEvent(message, wParam, lParam, sender);
}

UINT CMainDlg::OnElementClick(int id, IDispatch*) {
  if (id == kUnlockButtonId) return ShowLoginIfNeeded();
  return id == kSpareTabId || OnTabClick(id);
}

BOOL CALLBACK CMainDlg::CloseOwnedDialogsProc(HWND window, LPARAM owner) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, static_cast<int>(std::size(className)));
  if (CString(className) == kDialogClass && GetParent(window) == reinterpret_cast<HWND>(owner))
    PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void CMainDlg::RemoveChildWnd(HWND window) {
  m_setChildWnd.erase(window);
  BringWindowToTop(m_hWnd);
}

LRESULT CMainDlg::OnClose(UINT message, WPARAM, LPARAM, BOOL&) {
  const bool forced = message != WM_CLOSE;
  if (m_bClosing) return 0;
  if (!forced && !ConfirmExit()) {
    ShowLoginIfNeeded();  // It may have been closing the sign-in dialog that asked for the exit.
    return 0;
  }
  // The tray's exit may have come while the question was up.
  if (std::exchange(m_bClosing, true)) return 0;

  CPageLogBlock::GetInstance().Stop();
  for (const auto& [type, page] : std::map(m_mapPages))
    page->OnExit(forced);
  SendToChildWindows(forced ? UM_CLOSE_CHILD : WM_CLOSE, 0);
  SendLoginTimeout();
  QuitApp(kQuitCodeClosed);
  LogAction(L"退出", kSucceeded, L"退出主界面");
  return 0;
}

bool CMainDlg::ConfirmExit() {
  if (!m_pLocalDataMgr) return true;

  const DWORD state = m_pLocalDataMgr->GetTaskState();
  if (state & (kTaskVirusScan | kTaskWhiteListScan)) {
    const wchar_t* question = state & kTaskVirusScan ? L"正在进行病毒扫描，确定要退出吗？"
                                                     : L"正在进行白名单扫描，确定要退出吗？";
    if (ShowUiMessageBox(nullptr, question, kCaptionTip, MB_OKCANCEL | MB_ICONINFORMATION) ==
        IDCANCEL) {
      return false;
    }
  } else if (state != kTaskIdle) {
    ShowUiMessageBox(nullptr, L"正在更新系统数据，不能退出！", kCaptionTip, MB_ICONINFORMATION);
    return false;
  }
  m_pLocalDataMgr->Stop();
  return true;
}

void CMainDlg::QuitApp(int exitCode) {
  m_bClosing = true;
  SetUnhandledExceptionFilter(TerminateSelfFilter);
  CloseSettingCenter();
  DestroyWindow();
  PostQuitMessage(exitCode);
}

// A window may take itself, or another, off the list while it handles the message.
void CMainDlg::SendToChildWindows(UINT message, LPARAM lParam) {
  for (const HWND child : std::set(m_setChildWnd))
    SendMessageW(child, message, 0, lParam);
}

void CMainDlg::SendLoginTimeout() {
  EnumChildWindows(GetDesktopWindow(), SendLoginTimeoutProc, reinterpret_cast<LPARAM>(m_hWnd));
}

void CMainDlg::CloseSettingCenter() {
  constexpr int kAttempts = 5;
  constexpr DWORD kPauseMs = 20;
  constexpr UINT kHungMs = 1000;  // A settings program that hangs must not hold up the lock.

  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Sleep(kPauseMs);
    const HWND window = FindWindowW(kSettingWindowClass, nullptr);
    if (!window) break;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kHungMs, nullptr);
  }
  if (FindProcessByImagePath(GetSettingProgramPath(), nullptr)) StartSettingProgram(L"/quit");
}

LRESULT CMainDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
  // Every end of the interface passes here. Without an exit first, its message loop ended for
  // some other reason.
  LogTrace(L"CMainDlg::OnDestroy(), the main window ends%s....",
           m_bClosing ? L"" : L" without an exit");
  m_bClosing = true;
  m_watcher.StopWatchThread();
  if (CMessageLoop* loop = _Module.GetMessageLoop()) loop->RemoveIdleHandler(this);
  m_adviser.UnadviseAll();
  m_checkTimer.Stop();
  m_trayTimer.Stop();
  m_awaitedDialog.Forget();
  SetConsoleWindow(nullptr);
  CUpdateDlg::GetInstance()->SetOwnerDlg(nullptr);
  CStatusBarPanel::GetInstance()->Destroy();
  // From here on it calls no page.
  if (m_pLocalDataMgr) m_pLocalDataMgr->Stop();
  return 0;
}
