#include "tests/support/Toolkit.h"

#include <cstdlib>
#include <new>

#include "host/CustomizeCfg.h"
#include "host/FamilyPrograms.h"
#include "host/SignInState.h"
#include "platform/window/Thread.h"
#include "res/resource.h"
#include "sdk/Installation.h"
#include "tests/support/Input.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QuietMainWindow.h"
#include "tests/support/Test.h"
#include "ui/PlexaDialog.h"
#include "ui/UiSession.h"
#include "ui/engine/Customization.h"
#include "ui/engine/Resources.h"
#include "ui/engine/SkinImage.h"
#include "ui/engine/UiEngineContext.h"
#include "ui/engine/UiThread.h"

namespace {

// While one of these lives, every allocation of this thread fails.
thread_local bool t_bRefuseAllocations = false;

struct RefusedAllocations {
  RefusedAllocations() { t_bRefuseAllocations = true; }
  ~RefusedAllocations() { t_bRefuseAllocations = false; }
};

}  // namespace

void* operator new(std::size_t size) {
  void* block = t_bRefuseAllocations ? nullptr : std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}

namespace {

// A dialog that the main window opens needs somebody at the console.
class ToolkitTest : public testing::Test {
  void SetUp() override {
    StartToolkit();
    SetOtpUser(L"guest");
  }
  void TearDown() override { ClearOtpUser(); }
};

void OnAnotherThread(std::function<void()> work) {
  const UniqueHandle thread = StartThread(std::move(work));
  EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }));
}

TEST_F(ToolkitTest, ACallRunsOnTheUiThreadUnlessItsOwnerHasGone) {
  Lifetime owner;
  std::vector<int> ran;
  const auto note = [&](int value) { ran.push_back(IsOnMainThread() ? value : -1); };
  PostToUiThread(owner, note, 1);
  EXPECT_EQ(ran, std::vector{1});

  QueueToUiThread(owner.GetToken(), [&] { note(2); });
  owner.Renew();
  OnAnotherThread([&] {
    PostToUiThread(owner, note, 3);
    EXPECT_EQ(SendToUiThread(owner, [] { return 4; }), 4);
  });
  EXPECT_EQ(ran, (std::vector{1, 3}));
}

// The thread that hands a call over never sees an exception: the call is dropped.
TEST_F(ToolkitTest, ACallThatCannotBeCarriedForWantOfMemoryIsDropped) {
  const Lifetime owner;
  const CString text = L"longer than what a string or a function object holds without the heap";
  int ran = 0;
  bool wentOn = false;
  OnAnotherThread([&] {
    const RefusedAllocations refused;
    PostToUiThread(
        owner, [&ran](const CString&) { ++ran; }, text);
    PostToUiThread(owner.GetToken(), [&ran] { ++ran; });
    QueueToUiThread(owner.GetToken(), [&ran] { ++ran; });
    wentOn = true;
  });
  EXPECT_TRUE(wentOn);

  bool last = false;
  QueueToUiThread(owner.GetToken(), [&last] { last = true; });
  EXPECT_TRUE(WaitUntil([&] { return last; }));
  EXPECT_EQ(ran, 0);
}

TEST_F(ToolkitTest, NoCallIsLeaked) {
  const Lifetime owner;
  const auto captured = std::make_shared<int>();
  OnAnotherThread([&] {
    PostToUiThread(owner.GetToken(), [captured] {});
    PostToUiThread(Lifetime::Token(), [captured] {});
    SendToUiThread(owner.GetToken(), [captured] { return 0; });
  });
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(ToolkitTest, TheAdviserKeepsItsSourceUntilItHasUnadvised) {
  struct Sink final : CPlexaEventSink {
  } sink;
  const auto button = CreatePlexaElement<IplexaButton>(CLSID_plexaButton, L"default");
  const auto references = [&] { return button->AddRef(), button->Release(); };
  CAtlAdviser adviser;
  EXPECT_EQ(adviser.Advise(nullptr, &sink), E_INVALIDARG);
  EXPECT_EQ(adviser.Advise(button, nullptr), E_INVALIDARG);
  EXPECT_EQ(adviser.Advise(button, &sink), S_OK);
  EXPECT_EQ(references(), 2U);
  adviser.UnadviseAll();
  EXPECT_EQ(references(), 1U);

  // Twice on one element is two advises, and a destroyed adviser undoes both.
  {
    CAtlAdviser twice;
    EXPECT_EQ(twice.Advise(button, &sink), S_OK);
    EXPECT_EQ(twice.Advise(button, &sink), S_OK);
    EXPECT_EQ(references(), 3U);
  }
  EXPECT_EQ(references(), 1U);
  EXPECT_EQ(adviser.UnadviseAll(), S_OK);
}

class CProbeDlg final : public CPlexaDialog {
 public:
  explicit CProbeDlg(const wchar_t* layout) : CPlexaDialog({IDD_INPUT, layout}) {}

  using CPlexaDialog::Find;
  using CPlexaDialog::m_lifetime;

 private:
  // Uses an element that no layout has.
  bool BindElements() override {
    const auto missing = FindAndAdvise<IplexaEdit>(4711);
    SetElementEnabled(missing, TRUE);
    SetEditText(missing, GetEditText(missing));
    return !IsElementShown(missing) && MeasureTextWidth(missing, L"x") == 0;
  }
};

TEST_F(ToolkitTest, ADialogGivesItsOwnerBackHoweverItEnds) {
  const MessageRecorder owner(L"Owner");
  const std::function<void(std::optional<CProbeDlg>&)> endings[] = {
      [](auto& dialog) { SendMessageW(*dialog, WM_CLOSE, 0, 0); },
      [](auto& dialog) { SendMessageW(*dialog, UM_DLG_DESTROY, 0, 0); },
      [](auto& dialog) { DestroyWindow(*dialog); },
      [](auto& dialog) { dialog.reset(); },
  };
  for (const wchar_t* layout : {L"OtpDlg.xml", L"NoSuchLayout.xml"}) {
    for (const auto& end : endings) {
      std::optional<CProbeDlg> dialog(layout);
      ASSERT_TRUE(dialog->OpenOver(owner));
      EXPECT_FALSE(dialog->OpenOver(owner));
      EXPECT_EQ(dialog->Find(2053) != nullptr, *layout == L'O');
      EXPECT_FALSE(IsWindowEnabled(owner));
      const HWND window = *dialog;
      const Lifetime::Token token = dialog->m_lifetime.GetToken();

      end(dialog);
      EXPECT_FALSE(IsWindow(window));
      EXPECT_FALSE(token.IsAlive());
      EXPECT_TRUE(IsWindowEnabled(owner));
    }
  }
}

// As a message box does that stood over the owner before the dialog came: it gives the owner back
// as it found it when it closes.
TEST_F(ToolkitTest, ADialogKeepsItsOwnerDisabledWhileItIsOnTheScreen) {
  const MessageRecorder owner(L"Owner");
  CProbeDlg dialog(L"OtpDlg.xml");
  ASSERT_TRUE(dialog.OpenOver(owner));
  EnableWindow(owner, TRUE);
  EXPECT_FALSE(IsWindowEnabled(owner));

  ShowWindow(dialog, SW_HIDE);
  EnableWindow(owner, TRUE);
  EXPECT_TRUE(IsWindowEnabled(owner));
  ShowWindow(dialog, SW_SHOW);
  EnableWindow(owner, FALSE);
  // A second dialog over the same owner, as a second start opens the library manager over the
  // details of an alarm, ends first and leaves the owner to the one that still waits.
  {
    CProbeDlg other(L"OtpDlg.xml");
    ASSERT_TRUE(other.OpenOver(owner));
  }
  EXPECT_FALSE(IsWindowEnabled(owner));
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

constexpr int kCloseButton = 2051;  // Of the one-time-password layout.

// Binds what the one-time-password layout holds, and may post itself a message as soon as it is
// open.
class CRoundTripDlg final : public CPlexaDialog {
 public:
  explicit CRoundTripDlg(DialogFrame::Kind kind, bool layoutResources = true)
      : CPlexaDialog({.templateId = IDD_INPUT,
                      .layout = L"OtpDlg.xml",
                      .kind = kind,
                      .layoutResources = layoutResources}) {}

  using CPlexaDialog::Find;
  bool HasResource() const { return m_pResource != nullptr; }
  UINT m_messageWhenOpen = 0;

 private:
  bool BindElements() override {
    SetProductTitle(2021, L"动态密码");
    return FindAndAdvise(2051) && FindAndAdvise(2052);
  }
  void OnOpened() override {
    if (m_messageWhenOpen) PostMessageW(m_hWnd, m_messageWhenOpen, 0, 0);
  }
};

TEST_F(ToolkitTest, ADialogTakesNoneOfTheSignInDialogsOwnStyleBits) {
  const MessageRecorder owner(L"Owner");
  CRoundTripDlg dialog(DialogFrame::kTopLevel);
  ASSERT_TRUE(dialog.OpenOver(owner));
  const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | DS_CENTER), 0u);
  EXPECT_EQ(style & kWindowEngineContent, kWindowEngineContent);
  SendMessageW(dialog, WM_CLOSE, 0, 0);
}

TEST_F(ToolkitTest, ATopLevelDialogHasAResourceObjectUnlessItsFrameSaysNot) {
  const MessageRecorder owner(L"Owner");
  for (const bool wanted : {true, false}) {
    CRoundTripDlg dialog(DialogFrame::kTopLevel, wanted);
    ASSERT_TRUE(dialog.OpenOver(owner));
    EXPECT_NE(dialog.Find(2053), nullptr);
    EXPECT_EQ(dialog.HasResource(), wanted);
    SendMessageW(dialog, WM_CLOSE, 0, 0);
  }
}

TEST_F(ToolkitTest, FiveHundredOpeningsLeaveNothingBehind) {
  const MessageRecorder owner(L"Owner");
  CRoundTripDlg child(DialogFrame::kChild);
  CRoundTripDlg topLevel(DialogFrame::kTopLevel);
  CRoundTripDlg modal(DialogFrame::kTopLevel);
  modal.m_messageWhenOpen = WM_CLOSE;
  // In turn: over an owner, as the first window with a root of its own, and modal.
  const auto openAndClose = [&](int times) {
    for (int time = 0; time < times; ++time) {
      if (time % 3 == 2) {
        ASSERT_EQ(modal.DoModal(), 0);
        continue;
      }
      CRoundTripDlg& dialog = time % 3 == 0 ? child : topLevel;
      ASSERT_TRUE(dialog.OpenOver(owner));
      ASSERT_NE(dialog.Find(2053), nullptr);
      UpdateWindow(dialog);
      SendMessageW(dialog, WM_CLOSE, 0, 0);
      ASSERT_FALSE(IsWindow(dialog));
    }
  };
  openAndClose(3);
  const auto before = TakeWindowStock();
  openAndClose(500);
  EXPECT_EQ(TakeWindowStock(), before);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ToolkitTest, TheTraysExitClosesTopLevelDialogsOnly) {
  const MessageRecorder owner(L"Owner");
  CRoundTripDlg modal(DialogFrame::kTopLevel);
  modal.m_messageWhenOpen = GetTrayExitMessage();
  EXPECT_EQ(modal.DoModal(), 0);

  for (const auto kind : {DialogFrame::kChild, DialogFrame::kTopLevel}) {
    CRoundTripDlg dialog(kind);
    ASSERT_TRUE(dialog.OpenOver(owner));
    SendMessageW(dialog, GetTrayExitMessage(), 0, 0);
    EXPECT_EQ(IsWindow(dialog) != FALSE, kind == DialogFrame::kChild);
  }
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Another program can show any window of ours and post it clicks and keys. Nobody at the console
// may see or use what the main window opened for a user; the sign-in and the stand-alone dialogs
// are for nobody in particular.
TEST_F(ToolkitTest, ADialogOfTheMainWindowIsNeitherShownNorUsedWhileNobodyIsAtTheConsole) {
  struct Console final : MessageRecorder, QuietMainWindow {
    Console() : MessageRecorder(L"Main") {}
    HWND GetHwnd() const override { return m_hWnd; }
    void AddChildWnd(HWND) override {}
    void RemoveChildWnd(HWND) override {}
    bool IsLockOverlayVisible() const override { return locked; }
    bool locked = false;
  } console;
  SetConsoleWindow(&console);
  const ScopeExit forget([] { SetConsoleWindow(nullptr); });

  struct CClickedDlg final : CPlexaDialog {
    explicit CClickedDlg(DialogFrame::Kind kind) : CPlexaDialog({IDD_INPUT, L"OtpDlg.xml", kind}) {}
    bool BindElements() override { return FindAndAdvise(kCloseButton) != nullptr; }
    UINT OnElementClick(int, IDispatch*) override { return ++clicks, 0; }
    void OnOK() override { ++clicks; }
    void OnCloseRequest(LPARAM) override {}
    int clicks = 0;
  };
  const auto clickAndPressEnter = [](CClickedDlg& dialog) {
    const POINT at = GetElement(dialog, kCloseButton).Center();
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
      PostMessageW(dialog, message, message == WM_LBUTTONDOWN, MAKELPARAM(at.x, at.y));
    }
    PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
    PumpPendingMessages();
    return std::exchange(dialog.clicks, 0);
  };
  const auto tryToShow = [](HWND dialog) {
    ShowWindow(dialog, SW_SHOW);
    SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SendMessageW(dialog, UM_DLG_SHOW, 0, 0);
    return IsWindowVisible(dialog) != FALSE;
  };
  const std::function<void()> leave[] = {
      [&] { console.locked = true; },
      [] { ClearOtpUser(); },
  };
  for (const auto& away : leave) {
    CClickedDlg child(DialogFrame::kChild);
    CClickedDlg topLevel(DialogFrame::kTopLevel);
    for (CClickedDlg* dialog : {&child, &topLevel}) {
      ASSERT_TRUE(dialog->OpenOver(console));
      ASSERT_EQ(clickAndPressEnter(*dialog), 2);
    }
    away();
    EXPECT_EQ(clickAndPressEnter(child), 0);  // Still on the screen: the lock hides it.
    ShowWindow(child, SW_HIDE);
    EXPECT_FALSE(tryToShow(child));
    EXPECT_EQ(clickAndPressEnter(child), 0);
    EXPECT_EQ(clickAndPressEnter(topLevel), 2);
    ShowWindow(topLevel, SW_HIDE);
    EXPECT_TRUE(tryToShow(topLevel));
    child.Close();
    EXPECT_FALSE(child.OpenOver(console));
    EXPECT_FALSE(IsWindow(child));

    // Back at the console, the hidden window can come again.
    console.locked = false;
    SetOtpUser(L"guest");
    ASSERT_TRUE(child.OpenOver(console));
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(tryToShow(child));
    EXPECT_EQ(clickAndPressEnter(child), 2);
  }
  EXPECT_TRUE(IsWindowEnabled(console));
}

TEST_F(ToolkitTest, AResourceLoaderThatFailedHoldsNothing) {
  CResLoaderBase loader;
  ASSERT_TRUE(loader.Create(GetDialogLayoutPath(L"AboutDlg.xml")));
  EXPECT_NE(loader.GetString(L"IDS_SAFE_VER"), L"");
  EXPECT_EQ(loader.GetString(nullptr), L"");
  EXPECT_FALSE(loader.Create(GetDialogLayoutPath(L"NoSuchLayout.xml")));
  EXPECT_EQ(loader.GetString(L"IDS_SAFE_VER"), L"");
}

TEST_F(ToolkitTest, ASkinImageComesFromTheStorageOrElseFromItsFileAndIsWhole) {
  const CString stored =
      GetResourceText(L"IDI_CHECKBOX", CreatePlexaObject<IplexaResource>(CLSID_plexaResource));
  const CString copy = WorkPath(L"copy.png");
  const CString damaged = WorkPath(L"damaged.png");
  const std::string bytes = ReadWholeFile(stored).value();
  WriteTestFile(copy, bytes);
  WriteTestFile(damaged, bytes.substr(0, bytes.size() / 2));
  ASSERT_TRUE(SkinStorage().Holds(stored));
  ASSERT_FALSE(SkinStorage().Holds(copy));

  const auto image = LoadSkinImage(stored);
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->GetWidth(), 0u);
  const auto fromFile = LoadSkinImage(copy);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->GetWidth(), image->GetWidth());
  const wchar_t* const unusable[] = {damaged, L"C:\\absent.png", nullptr};
  for (const wchar_t* name : unusable) {
    EXPECT_EQ(LoadSkinImage(name), nullptr) << CString(name);
  }
}

TEST_F(ToolkitTest, ACustomLinkKeepsAnAddressLongerThanAPath) {
  const std::string address = "http://" + std::string(600, 'a') + "/";
  {
    const ScopedFile file(Installed(L"Config\\CustomizeCfg_10_ent.xml"),
                          "<Customize><Item key='link' text='" + address +
                              "'/><Item key='link_image' file='CustomizeCfg_10_ent.xml'/>"
                              "</Customize>");
    CustomizeCfg::Instance().Load();
    const auto link = GetCustomLink(L"link", L"link_image");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->address, FromUtf8(address));
  }
  CustomizeCfg::Instance().Load();
}

TEST_F(ToolkitTest, WithoutCustomizationTitleAndLogoAreTheProducts) {
  EXPECT_EQ(CustomizeCfg::Instance().GetMainTitle(), kProductTitle);
  EXPECT_TRUE(ReadWholeFile(CustomizeCfg::Instance().GetMainLogo()));
}

TEST(UiEngineContext, TakesOnlyARelativeConfigFolderThatExistsOrLiesInATheme) {
  const std::pair<std::string, const wchar_t*> cases[] = {
      {"sertis", L"sertis"},        {"a\\Themes\\b", L"a\\Themes\\b"},
      {"absent", L"Config\\newui"}, {"C:\\work", L"Config\\newui"},
      {"", L"Config\\newui"},
  };
  for (const auto& [configured, chosen] : cases) {
    const ScopedFile ini(Installed(L"Config\\Base.ini"), "[Main]\nConfigDir=" + configured + "\n");
    EXPECT_EQ(UiEngineContext::ChooseUiConfigDir(Installed(nullptr)), Installed(chosen));
  }
}

TEST(UiEngineContext, TextsForTheEngineFitItsBuffer) {
  const std::wstring tooLong(2000, L'a');
  EXPECT_EQ(CopyEngineText(nullptr), L"");
  EXPECT_EQ(CopyEngineText(tooLong.c_str()), CString(std::wstring_view(tooLong).substr(0, 1027)));
  EXPECT_EQ(UpperCaseEngineText(L"c:\\Themes\\蓝"), L"C:\\THEMES\\蓝");
  EXPECT_EQ(UpperCaseEngineText(tooLong.c_str()).GetLength(), 1027);
}

TEST(UiEngineContext, AReleasedEngineShowsNoMessageBox) {
  if (DelegatedToFreshProcess()) return;
  StartToolkit();
  UiEngineContext::Instance().ReleaseEngine();
  ASSERT_EQ(g_pPlexaUIProxy, nullptr);
  EXPECT_EQ(ShowUiMessageBox(nullptr, L"正文", L"提示", MB_OK), -1);
}

TEST(UiEngineContext, ImageKeysFollowTheLanguage) {
  if (DelegatedToFreshProcess()) return;
  const ScopedFile ini(Installed(L"i18n\\i18n.ini"), "[Main]\nLanguage=en-us\n");
  StartToolkit();
  EXPECT_EQ(UiEngineContext::Instance().GetLocalizedName(L"IDI_X"), L"IDI_X_EN-US");
}

}  // namespace

namespace {

TEST(UiSession, AnIconThatCouldNotBeLoadedIsTriedAgainForTheNextWindow) {
  if (DelegatedToFreshProcess()) return;
  const auto iconOf = [](HWND window, WPARAM size) {
    return SendMessageW(window, WM_GETICON, size, 0) != 0;
  };
  const MessageRecorder first(L"First");
  const MessageRecorder second(L"Second");
  {
    const ScopedFile missing(CustomizeCfg::Instance().GetMainLogo(), std::nullopt);
    UiSession::Instance().SetWindowIcon(first);
  }
  EXPECT_FALSE(iconOf(first, ICON_BIG) || iconOf(first, ICON_SMALL));
  UiSession::Instance().SetWindowIcon(second);
  EXPECT_TRUE(iconOf(second, ICON_BIG) && iconOf(second, ICON_SMALL));
}

}  // namespace
