// The status bar and the update dialog in the real main window, within this process.
#include "host/CustomizeCfg.h"
#include "host/loader/TrustedLoader.h"
#include "mainwnd/status/MainTipsWnd.h"
#include "mainwnd/status/StatusBarPanel.h"
#include "platform/window/Registry.h"
#include "platform/window/Thread.h"
#include "sdk/Installation.h"
#include "tests/support/BusEndpoint.h"
#include "tests/support/Input.h"
#include "tests/support/Journey.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "ui/engine/Plexa.h"
#include "update/UpdateMgr.h"
#include "update/button/UpdateButtonCtrl.h"
#include "update/dialog/UpdateDlg.h"

namespace {

constexpr int kStateLine = 1068;
constexpr int kVersionLine = 8041;
constexpr int kTitleLine = 8042;
constexpr int kBalloonText = 8066;

// Has the program believe that it is the installed launcher, beside which it looks for files.
DWORD WINAPI GetLauncherFileName(HMODULE module, wchar_t* out, DWORD size) {
  if (module) return ScopedImport<decltype(GetLauncherFileName)>::real(module, out, size);
  return lstrlenW(lstrcpynW(out, Installed(L"Marvolt.exe"), static_cast<int>(size)));
}

class StatusBar : public MainWindowFixture {
 protected:
  static UpdateButtonCtrl& Button() { return *UpdateButtonCtrl::GetInstance(); }
  static CUpdateDlg& Dialog() { return *CUpdateDlg::GetInstance(); }

  bool IsShown(int id) const { return GetElement(*m_main, id).exposed; }
  RECT RectOf(int id) const { return GetElementRect(Find(id)); }

  void OpenCustomized(const std::string& items) {
    m_main.reset();
    PumpPendingMessages();
    {
      const ScopedFile file(Installed(L"Config\\CustomizeCfg_10_ent.xml"),
                            "<Customize>" + items + "</Customize>");
      CustomizeCfg::Instance().Load();
      Open();
    }
    CustomizeCfg::Instance().Load();
  }

  const ScopedImport<decltype(GetLauncherFileName)> m_launcher{GetModuleFileNameW,
                                                               GetLauncherFileName};
};

// First in the file: the manager is only once without a window.
TEST_F(StatusBar, RequestsFromBeforeTheWindowStartOneUpdate) {
  BusEndpoint agent(UPDATE_AGENT_ENDPOINT, {UPDMSG_BEGIN_UPDATE});
  CUpdateMgr* manager = CUpdateMgr::GetInstance();
  manager->RequestUpdate();
  manager->RequestUpdate();
  EXPECT_FALSE(manager->Init());

  Open();
  EXPECT_TRUE(Dialog().IsVisible());
  EXPECT_TRUE(WaitUntil([&] { return agent.GetReceived().size() == 1; }));
  ShowWindow(Dialog(), SW_HIDE);
  EXPECT_TRUE(manager->Init());
  EXPECT_FALSE(Dialog().IsVisible());
}

// The helpers for callers that hold an element, and the click of a caller that passes four values.
TEST_F(StatusBar, TheMembersForOtherCallersDoWhatTheElementsDo) {
  BusEndpoint agent(UPDATE_AGENT_ENDPOINT, {UPDMSG_BEGIN_UPDATE});
  Open();
  const auto logo = Find(8047);
  ASSERT_TRUE(logo && IsElementVisible(logo));
  EXPECT_EQ(ShowElementStyle(logo, FALSE), S_OK);
  EXPECT_FALSE(IsElementVisible(logo));
  EXPECT_EQ(ShowElementAndRedraw(logo, TRUE), S_OK);
  EXPECT_TRUE(IsElementVisible(logo));

  CStatusBarPanel::GetInstance()->OnUpdateButtonClick(1, 2, 3, 4);
  EXPECT_TRUE(Dialog().IsVisible());
  EXPECT_TRUE(WaitUntil([&] { return agent.GetReceived().size() == 1; }));
  ShowWindow(Dialog(), SW_HIDE);
}

TEST_F(StatusBar, TheButtonFollowsTheTitleOrTheVersion) {
  const std::string button = R"(<Item key="update_button"/>)";
  const auto titled = [](const std::string& title) {
    return R"(<Item key="safemain_title" text=")" + title + R"("/>)";
  };
  OpenCustomized(button + titled(std::string(200, 'W')));
  EXPECT_EQ(RectOf(kTitleLine).right - RectOf(kTitleLine).left, 685);
  EXPECT_EQ(RectOf(kUpdateButtonId).left, RectOf(kTitleLine).right);
  EXPECT_TRUE(IsShown(kUpdateButtonId));

  OpenCustomized(titled("Reseller"));
  EXPECT_TRUE(ShowsText(*m_main, L"Reseller"));
  EXPECT_FALSE(IsShown(kUpdateButtonId));

  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, L"default_title", L"");
  OpenCustomized("");
  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, L"default_title", kProductTitle);
  EXPECT_TRUE(ShowsText(*m_main, L"6.0.2 "));
  EXPECT_EQ(RectOf(kUpdateButtonId).left, RectOf(kVersionLine).right);
  EXPECT_TRUE(IsShown(kUpdateButtonId));
  SaveScreenshot(*m_main, L"status-version");
}

TEST_F(StatusBar, TheTipsGrowWithTheServersNameUpToALimit) {
  Open();
  CMainTipsWnd& tips = *CMainTipsWnd::GetInstance();
  const auto sizeWith = [&](const CString& host) {
    WritePrivateProfileStringW(L"info", L"sev", host + L":1", Installed(L"ulvar\\smart.dat"));
    tips.Show(TRUE);
    RECT rect{};
    tips.GetRect(&rect);
    EXPECT_LE(RectOf(kStateLine).right, rect.right);
    EXPECT_LE(rect.bottom, 620);
    return std::pair(rect.right - rect.left, rect.bottom - rect.top);
  };
  ASSERT_TRUE(WaitUntil([&] { return GetElementText(Find(kStateLine)) == L"未连接控制中心："; }));

  const auto base = sizeWith(L"a");
  EXPECT_GT(sizeWith(L"console.plant-7.example.net").first, base.first);
  EXPECT_EQ(sizeWith(CString(std::wstring(200, L'w'))),
            std::pair(base.first + 380, base.second + 3));
  SaveScreenshot(*m_main, L"status-long-server");
  EXPECT_EQ(sizeWith(L""), base);

  tips.Show(FALSE);
  tips.FadeIn();
  const auto root = QueryAs<IplexaPanel>(GetParentElement(Find(kStateLine)));
  int alpha = -1;
  EXPECT_TRUE(SUCCEEDED(root->GetAlpha(&alpha)) && alpha == 0 && IsElementVisible(root));
  EXPECT_TRUE(WaitUntil([&] { return SUCCEEDED(root->GetAlpha(&alpha)) && alpha == 255; }));
  tips.StopPollThread();
}

TEST_F(StatusBar, WithoutANetworkNothingBringsTheButtonBack) {
  Open();
  CStatusBarPanel& bar = *CStatusBarPanel::GetInstance();
  bar.SetConnectState(0);
  bar.SetUpdateState(kStatusUpdating);
  bar.SetUpdateState(kStatusIdle);
  EXPECT_FALSE(Button().ShowUpdateResult(TRUE, kUpdateDone));
  EXPECT_FALSE(IsShown(kUpdateButtonId) || IsShown(kBalloonText));

  bar.SetConnectState(1);
  EXPECT_TRUE(IsShown(kUpdateButtonId));
}

std::set<UINT_PTR> g_frameTimers;

UINT_PTR WINAPI NoteSetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
  id = ScopedImport<decltype(NoteSetTimer)>::real(window, id, ms, proc);
  if (!window && ms == 100) g_frameTimers.insert(id);
  return id;
}

BOOL WINAPI NoteKillTimer(HWND window, UINT_PTR id) {
  if (!window) g_frameTimers.erase(id);
  return ScopedImport<decltype(NoteKillTimer)>::real(window, id);
}

TEST_F(StatusBar, AnAnimationOnlyTicksWhileItCanBeSeen) {
  const ScopedImport setTimer(SetTimer, NoteSetTimer);
  const ScopedImport killTimer(KillTimer, NoteKillTimer);
  const auto ticking = [](size_t count) {
    return WaitUntil([=] { return g_frameTimers.size() == count; }, kPatienceMs / 4);
  };
  Open();
  PumpPendingMessages();
  EXPECT_TRUE(g_frameTimers.empty());

  Button().SetState(UpdateButtonCtrl::kChecking, FALSE);
  EXPECT_TRUE(ticking(1));
  const POINT onTheRing = {RectOf(kUpdateButtonId).left + 11, RectOf(kUpdateButtonId).top + 4};
  std::set<COLORREF> colors;
  EXPECT_TRUE(WaitUntil(
      [&] { return colors.insert(GetScreenPixel(*m_main, onTheRing)), colors.size() > 2; }));

  ShowWindow(*m_main, SW_HIDE);
  EXPECT_TRUE(ticking(0));
  ShowWindow(*m_main, SW_SHOW);
  EXPECT_TRUE(ticking(1));
  Button().SetState(UpdateButtonCtrl::kIdle, FALSE);
  EXPECT_TRUE(ticking(0));
}

TEST_F(StatusBar, NothingOfItCanBeUsedOverTheLock) {
  BusEndpoint agent(UPDATE_AGENT_ENDPOINT, {UPDMSG_BEGIN_UPDATE});
  Open();
  ClickElement(*m_main, kUpdateButtonId);
  ASSERT_TRUE(Dialog().IsVisible());
  ShowTipsWnd(TRUE, kServerTips);

  LetIdleTimePass();
  EXPECT_FALSE(Dialog().IsVisible());
  EXPECT_FALSE(IsShown(kStateLine));
  ShowTipsWnd(FALSE, kServerTips);
  ShowWindow(Dialog(), SW_SHOWNOACTIVATE);  // As the system does when the owner is restored.
  CUpdateMgr::GetInstance()->RequestUpdate();
  EXPECT_FALSE(Dialog().IsVisible());

  // The update has gone on meanwhile.
  ServiceCtl(L"agent tell updated");
  ASSERT_TRUE(WaitUntil([] { return Button().GetState() == UpdateButtonCtrl::kResult; }));
  EXPECT_FALSE(IsShown(kBalloonText));
  m_main->Unlock();
  EXPECT_TRUE(ShowsText(*m_main, L"升级完成"));
}

// The button raises the dialog while a message box of the dialog is open. The box stays in front of
// it, where a click answers it: behind the disabled dialog, nobody could.
TEST_F(StatusBar, TheButtonLeavesTheDialogsMessageBoxInFront) {
  Open();
  ClickElement(*m_main, kUpdateButtonId);
  ASSERT_TRUE(Dialog().IsVisible());
  const HWND dialog = Dialog();
  const UniqueHandle person = StartThread([&] {
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox()) != nullptr; }));
    ClickElement(*m_main, kUpdateButtonId);
    EXPECT_TRUE(WaitUntil([&] {
      const std::vector<HWND> order = ListWindowsOf(GetCurrentProcessId());
      return GetForegroundWindow() == box &&
             std::ranges::find(order, box) < std::ranges::find(order, dialog);
    }));
    EXPECT_EQ(AnswerMessageBox(), L"升级");
    if (IsWindow(box)) PostMessageW(box, WM_CLOSE, 0, 0);  // A failure, not a hang.
  });
  ShowUiMessageBox(dialog, L"升级", kCaptionTip, MB_OK);
  WaitAnsweringSentMessages(person.get(), INFINITE);
}

std::atomic<bool> g_pollIsStuck = false;

// Holds the poll thread for ever as it puts its question to the client agent.
int WINAPI StickAtQuery(UINT page, DWORD flags, const wchar_t* text, int length, char* out,
                        int size, const char* fallback, BOOL* usedFallback) {
  if (length > 0 && std::wstring_view(text, length) == L"prop") {
    g_pollIsStuck = true;
    Sleep(INFINITE);
  }
  return ScopedImport<decltype(StickAtQuery)>::real(page, flags, text, length, out, size, fallback,
                                                    usedFallback);
}

// The thread is still there when this test program exits.
TEST_F(StatusBar, TheWindowAndTheProcessEndWhileThePollIsStuck) {
  const ScopedImport stick(WideCharToMultiByte, StickAtQuery);
  Open();
  ASSERT_TRUE(WaitUntil([] { return g_pollIsStuck.load(); }));
  EXPECT_EQ(GetElementText(Find(kStateLine)), L"正在连接控制中心…");
  SendMessageW(*m_main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(m_main->IsWindow());
}

UniqueHandle g_hExitBegun = CreateManualResetEvent();
UniqueHandle g_hPolledOn = CreateManualResetEvent();

// Holds the poll thread at its question until the program has begun to exit, then notes that it
// got on to its next one.
int WINAPI HoldUntilExit(UINT page, DWORD flags, const wchar_t* text, int length, char* out,
                         int size, const char* fallback, BOOL* usedFallback) {
  const std::wstring_view question = length > 0 ? std::wstring_view(text, length) : L"";
  if (question == L"prop") WaitForSingleObject(g_hExitBegun.get(), INFINITE);
  if (question == L"cmd" && WaitForSingleObject(g_hExitBegun.get(), 0) == WAIT_OBJECT_0)
    SetEvent(g_hPolledOn.get());
  return ScopedImport<decltype(HoldUntilExit)>::real(page, flags, text, length, out, size, fallback,
                                                     usedFallback);
}

// Without the launcher's name, which would make a fresh process of this program the launcher.
class StatusBarAtExit : public MainWindowFixture {};

// The poll is dismissed, not waited for, so it may still be asking when the program ends; the
// objects that it uses must still be there for as long as it runs.
TEST_F(StatusBarAtExit, APollThatGoesOnIntoTheExitFindsWhatItUses) {
  if (DelegatedToFreshProcess()) return;
  // Registered before any object of the poll's, so it runs after they have been destroyed.
  atexit([] {
    SetEvent(g_hExitBegun.get());
    WaitForSingleObject(g_hPolledOn.get(), kPatienceMs);
  });
  // Never undone: the exit would otherwise undo it before the poll gets on.
  new ScopedImport(WideCharToMultiByte, HoldUntilExit);
  Open();
  EXPECT_TRUE(
      WaitUntil([this] { return GetElementText(Find(kStateLine)) == L"正在连接控制中心…"; }));
}

struct LaunchRecorder final : IProcessLauncher {
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP_(BOOL) Launch(const wchar_t*, const wchar_t*, DWORD, DWORD) override {
    return ++count;
  }

  int count = 0;
};

TEST_F(StatusBar, The3GQuestionOnlyStartsAVerifiedProgramForASignedInUser) {
  static LaunchRecorder launcher;
  const_cast<TrustedLoader&>(TrustedLoader::Instance()).m_pLaunchHelper = &launcher;
  ServiceCtl(L"3g-mode on");
  const ScopedFile present(Installed(L"netmon\\3gidentify.dll"), "");
  Open();
  ScriptedMessageBoxes boxes;
  const auto launchesOnRequest = [&] {
    CUpdateMgr::GetInstance()->RequestUpdate();
    EXPECT_EQ(boxes.Take(),
              std::vector<CString>{L"当前正在使用3G网络，已暂停升级。是否打开设置？"});
    EXPECT_FALSE(Dialog().IsVisible());
    return std::exchange(launcher.count, 0);
  };

  EXPECT_EQ(launchesOnRequest(), 1);
  {
    const CString program = Installed(L"sertis\\RarEdavireZadode.exe");
    const ScopedFile changed(program, WithChangedByte(program));
    EXPECT_EQ(launchesOnRequest(), 0);
  }
  boxes.agree = false;
  EXPECT_EQ(launchesOnRequest(), 0);
  boxes.agree = true;
  boxes.whileOpen = [this] { LetIdleTimePass(); };
  EXPECT_EQ(launchesOnRequest(), 0);
}

}  // namespace
