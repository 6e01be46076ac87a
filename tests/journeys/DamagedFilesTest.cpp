// Each library, layout and data file of the installation is removed, then corrupted. The program
// ends, keeps everybody out, or goes on without what the file serves and no more; it never crashes
// or hangs.
#include <shlwapi.h>

#include <deque>
#include <ranges>

#include "host/system/Process.h"
#include "platform/window/Window.h"
#include "sdk/Installation.h"
#include "standins/engine/Automation.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"

namespace {

// What a file takes with it when it is missing or damaged, the first row that matches it holding.
enum class Outcome {
  kGoesOn,             // The parts of the tour that it names are lost; the others work.
  kEndsTheStart,       // No window opens, and the program ends with 0.
  kKeepsEverybodyOut,  // The sign-in does not let the administrator in.
  kEmptyStandAlone,    // The dialog that the switches open is empty, and closes.
};
struct Loss {
  const wchar_t* files;
  Outcome outcome;
  const char* lost = "";  // Parts of the tour, by the names that its steps give them.
  const wchar_t* switches = L"";
};
const Loss kLosses[] = {
    {L"*\\VuravoraDI.dll;*\\trusted.sha256;*\\MarvoltApp.dll;*\\merrowin.dll;*\\OrvBase.dll;"
     L"*\\PlexaUIProxy.dll;*\\plexas.dll",
     Outcome::kEndsTheStart},
    {L"*\\HostSetting.dll;*\\HostSetting.db;*\\LoginDlg.xml", Outcome::kKeepsEverybodyOut},
    {L"*\\AboutDlg.xml", Outcome::kEmptyStandAlone, "", L"/OpenAbout"},
    {L"*\\OtpDlg.xml", Outcome::kEmptyStandAlone, "", L"/OpenOTP"},
    {L"*\\ImportConfigDlg.xml", Outcome::kEmptyStandAlone, "", L"/OpenImportConfig"},
    // A layout: its window or page is empty, and what would open from there does not.
    {L"*\\MainWnd.xml", Outcome::kGoesOn,
     "main files alarms details settings manager library search trusted path traced hash virus "
     "status update failure viruslib leaklib checking progress result refusal"},
    {L"*\\ProgramWhiteListPage.xml", Outcome::kGoesOn, "files"},
    {L"*\\RealTimeAlarmPage.xml", Outcome::kGoesOn, "alarms details"},
    {L"*\\WhiteListDetailsDlg.xml", Outcome::kGoesOn, "details"},
    {L"*\\ConfigManagementPage.xml", Outcome::kGoesOn,
     "settings manager library search trusted path traced hash"},
    {L"*\\WhiteListLibManageDlg.xml", Outcome::kGoesOn,
     "manager library search trusted path traced hash"},
    {L"*\\SearchDlg.xml", Outcome::kGoesOn, "search"},
    {L"*\\OpDirectoryFileDlg.xml", Outcome::kGoesOn, "trusted path traced hash"},
    {L"*\\AddPathDlg.xml", Outcome::kGoesOn, "path"},
    {L"*\\AddMD5Dlg.xml", Outcome::kGoesOn, "hash"},
    {L"*\\VirusPage.xml", Outcome::kGoesOn, "virus"},
    // The dialog is never shown. The update button shows the request, and then its end until that
    // is seen, in its own place: the tour does not find the plain button again for the game mode.
    {L"*\\UpdateDlg.xml", Outcome::kGoesOn,
     "status update failure viruslib leaklib checking progress result refusal"},
    // Without its retry, the checking page does not come again; the agent's news still come.
    {L"*\\UpdateErrorPage.xml", Outcome::kGoesOn, "failure checking"},
    {L"*\\CheckUpdatePage.xml", Outcome::kGoesOn, "checking"},
    {L"*\\UpdateProgressPage.xml", Outcome::kGoesOn, "progress"},
    {L"*\\UpdateResultPage.xml", Outcome::kGoesOn, "result"},
    // The dialog makes the game-mode page but never shows it.
    {L"*\\GameModePage.xml", Outcome::kGoesOn},
    // The refusal's text, and the library that tells the game mode.
    {L"*\\UpdateTipsRes.xml;*\\Dizezidivur.dll", Outcome::kGoesOn, "refusal"},
    // Without the message bus, no request reaches the agent, and no news the dialog.
    {L"*\\IPCClient.dll", Outcome::kGoesOn, "checking progress result"},
    // The date of the virus library, which the suite gave it, falls back to the built-in one.
    {L"*\\VirusLibVer.dll;*\\smart.dat", Outcome::kGoesOn, "viruslib"},
    // A library or a database of a feature: the feature does not open, or it starts empty.
    // Without the data manager, the white-list page keeps its layout, which shows no file count.
    {L"*\\LocalDataMgr.dll", Outcome::kGoesOn,
     "files manager library search trusted path traced hash"},
    {L"*\\TARNDbCom.dll;*\\Logs.db", Outcome::kGoesOn, "alarms details"},
    // Without a white list, the page hides its count.
    {L"*\\whitelist.db", Outcome::kGoesOn, "files library"},
    // The antivirus page; without the modules its tab is gone, and so are the update dialog's lines
    // of the virus and the vulnerability libraries.
    {L"*\\SormelUI.dll", Outcome::kGoesOn, "virus"},
    {L"*\\module_config.ini", Outcome::kGoesOn, "virus viruslib leaklib"},
    // The status bar stops setting itself up before it shows the update button, and a titled
    // product whose customization does not ask for that button has none.
    {L"*\\StatusBar.xml;*\\TipsWindow.xml;*\\UpdateTorjanTipsWnd.xml;*\\CustomizeCfg_10_ent.xml",
     Outcome::kGoesOn, "status update failure viruslib leaklib checking progress result refusal"},
    {L"*", Outcome::kGoesOn},
};

const Loss& FindLoss(const CString& file) {
  return *std::ranges::find_if(kLosses,
                               [&](const Loss& loss) { return PathMatchSpecW(file, loss.files); });
}

std::set<std::string> SplitNames(std::string_view names) {
  std::set<std::string> split;
  for (const auto word : std::views::split(names, ' ')) {
    if (!word.empty()) split.emplace(word.begin(), word.end());
  }
  return split;
}

// Through every window. A step clicks an element of a window, which reaches the part of the
// program that the element belongs to, and names the window that the click opens. A step without an
// element closes its window, which is reached when it shows anything at all. A step that looks
// clicks nothing, and reaches its part when the window shows its text. Before a step, servicectl
// may play a part of the client: whether it succeeds shows in the steps after it.
constexpr int kClose = 0, kLook = -1;
constexpr int kFileCount = 10007, kLibraryTile = 10024, kShowLibrary = 10053, kSearch = 10058,
              kTrustList = 10060, kTypePath = 10610, kTrace = 10063, kTypeHash = 10606,
              kDetails = 30015, kFirstRowBox = 30012;
constexpr wchar_t kNoEngine[] = L"未安装病毒查杀引擎";
// Noon, UTC, on 2 January 2024: that day in any time zone within 12 hours of UTC, and not the
// built-in date.
constexpr wchar_t kVirusLibTime[] = L"1704196800";
constexpr wchar_t kVirusLibLine[] = L"病毒库日期：2024-01-02";
// With the version that the suite gives the vulnerability library.
constexpr wchar_t kLeakLibLine[] = L"漏洞库版本：3.2.1017";
constexpr wchar_t kInTheBackground[] = L"后台升级";
constexpr wchar_t kGameModeRefusal[] = L"当前处于游戏模式，已暂停升级。请退出游戏模式后再试。";
struct Step {
  const char* window;
  int id;
  const char* part = nullptr;  // Where it is not the window as a whole.
  const char* opens = nullptr;
  const wchar_t* text = nullptr;        // That the element, or the window that is looked at, shows.
  const wchar_t* servicectl = nullptr;  // Its arguments, when it runs before the step.
};
// The windows of the tour that are message boxes; any other box is closed wherever it comes.
const std::set<std::string> kMessageBoxes = {"refusal"};
constexpr Step kTour[] = {
    // The page that the main window starts on counts the files that the suite put in the library.
    {"main", kFileCount, "files", nullptr, L"30"},
    {"main", kAlarmTab},
    {"main", kDetails, "alarms", "details"},
    {"details", kClose},
    {"main", kLogTab},
    {"main", kConfigTab},
    {"main", kLibraryTile, "settings", "manager"},
    {"manager", kShowLibrary},
    // The manager takes no other click until the library is shown.
    {"manager", kFirstRowBox, "library"},
    {"manager", kSearch, nullptr, "search"},
    {"search", kClose},
    {"manager", kTrustList, nullptr, "trusted"},
    {"trusted", kTypePath, nullptr, "path"},
    {"path", kClose},
    {"trusted", kClose},
    {"manager", kTrace, nullptr, "traced"},
    {"traced", kTypeHash, nullptr, "hash"},
    {"hash", kClose},
    {"traced", kClose},
    {"manager", kClose},
    // The tab goes with the antivirus modules.
    {"main", kVirusTab, "virus"},
    {"main", kLook, "virus", nullptr, kNoEngine},
    // No update agent answers at first, so the update fails. The retry asks one that keeps
    // silent, until it is told to report the update's two halves.
    {"main", kUpdateButton, "status", "update"},
    {"update", kErrorImage, "failure"},
    {"update", kLook, "viruslib", nullptr, kVirusLibLine},
    {"update", kLook, "leaklib", nullptr, kLeakLibLine},
    {"update", kRetryButton, "failure", nullptr, nullptr, L"agent answer silence"},
    {"update", kCheckingImage, "checking"},
    {"update", kLook, "checking", nullptr, kInTheBackground},
    {"update", kLook, "progress", nullptr, L"5%", L"agent tell first-half"},
    {"update", kResultImage, "result", nullptr, nullptr, L"agent tell second-half"},
    {"update", kClose},
    // Closed on its result, the dialog starts anew at the next click, which the game mode refuses.
    {"main", kUpdateButton, "status", "refusal", nullptr, L"game-mode on"},
    {"refusal", kLook, nullptr, nullptr, kGameModeRefusal},
    {"refusal", kClose, nullptr, nullptr, nullptr, L"game-mode off"},
};

struct Damage {
  CString file;
  bool removed;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << (damage.removed ? "removed " : "corrupted ") << damage.file;
}

void CollectFiles(const CString& folder, std::set<CString>& files) {
  WIN32_FIND_DATAW entry;
  const Unique<HANDLE, &FindClose> search(FindFirstFileW(CombinePath(folder, L"*"), &entry));
  do {
    const CString path = CombinePath(folder, entry.cFileName);
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      if (!PathMatchSpecW(path, L"*.png;*.cmd;*.db-*;*\\Marvolt.exe;*\\servicectl.exe"))
        files.insert(path);
    } else if (entry.cFileName[0] != L'.') {
      CollectFiles(path, files);
    }
  } while (FindNextFileW(search.get(), &entry));
}

std::vector<Damage> ListDamages() {
  // The first ones exist only once the program has been used, or the client's own installer has
  // stored a sign-in.
  std::set<CString> files = {Installed(L"ZizAvazoz\\data\\Logs.db"),
                             Installed(L"ZizAvazoz\\data\\whitelist.db"),
                             Installed(L"ipc\\galaxy.dat"),
                             Installed(L"ZizAvazoz\\ProInfo.dat"),
                             Installed(L"ZizAvazoz\\rudozo\\__logon__.conf"),
                             L"C:\\ProgramData\\OrvBrannoc6\\Marvolt.exe.log"};
  CollectFiles(Installed(L"..\\.."), files);
  std::vector<Damage> damages;
  for (const bool removed : {true, false}) {
    for (const CString& file : files)
      damages.push_back({file, removed});
  }
  return damages;
}

// Cut off in the middle, with noise all through.
std::string Corrupt(const CString& file) {
  std::string bytes = ReadWholeFile(file).value_or("no such file so far");
  bytes.resize(bytes.size() / 2);
  for (size_t at = 0; at < bytes.size(); at += 7)
    bytes[at] = static_cast<char>(at * 31);
  return bytes;
}

bool Responds(HWND window) {
  return !IsWindow(window) ||
         SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr) ||
         !IsWindow(window);
}

// A message that the skin cannot draw comes in the system's own box, whose text has this id.
constexpr int kSystemBoxText = 0xFFFF;
constexpr wchar_t kSystemBoxClass[] = L"#32770";

// A window without its layout shows nothing at all.
bool ShowsAnything(HWND window) {
  return !GetElements(window).empty() || GetDlgItem(window, kSystemBoxText);
}

bool Shows(HWND window, const wchar_t* text) {
  return ShowsText(window, text) || CWindow(GetDlgItem(window, kSystemBoxText)).GetText() == text;
}

// But the one that is looked at.
void CloseMessageBoxes(HWND spared = nullptr) {
  if (const HWND box = FindMessageBox(); box && box != spared) PostMessageW(box, WM_CLOSE, 0, 0);
}

// A dialog ignores its buttons, or refuses them with a message, until its page has come, and an
// empty page cannot be seen to come. So the click is repeated, for as long as nothing has opened
// over `window` and disabled it, until a window opens (a message box, when that is what is
// wanted); that is returned, or null.
HWND ClickToOpen(const Marvolt& marvolt, HWND window, int id, bool box, DWORD patienceMs) {
  const DWORD againAfterMs = std::min<DWORD>(5000, patienceMs);
  HWND opened = nullptr;
  (void)WaitUntil(
      [&] {
        if (IsWindowEnabled(window)) ClickAt(window, GetElement(window, id).Center());
        return WaitUntil(
            [&] {
              if (!box) CloseMessageBoxes();
              // Asked by its class, so that a box that is going meanwhile is not taken either.
              const HWND front = FindFrontWindow(marvolt.GetId());
              wchar_t windowClass[64] = {};
              if (front != window && GetClassNameW(front, windowClass, std::size(windowClass))) {
                const bool isBox = !wcscmp(windowClass, plexa::kMessageBoxClass);
                if (box ? isBox || !wcscmp(windowClass, kSystemBoxClass) : !isBox) opened = front;
              }
              return opened != nullptr;
            },
            againAfterMs);
      },
      patienceMs);
  return opened;
}

void CloseTouredWindow(HWND window) {
  EXPECT_TRUE(WaitUntil([&] {
    const HWND box = FindMessageBox();
    PostMessageW(box ? box : window, WM_CLOSE, 0, 0);
    return WaitUntil([&] { return !IsWindowVisible(window); }, 500);
  }));
}

// Returns the parts that a step of theirs did not reach. What a damage is expected to take away is
// waited for only briefly, and so is every step after one that failed, which would otherwise wait
// out its patience for each.
std::set<std::string> TakeTour(const Marvolt& marvolt, HWND main,
                               const std::set<std::string>& expectedLost = {}) {
  std::map<std::string, HWND> windows = {{"main", main}};
  std::set<std::string> missed;
  bool failed = false;
  const auto patience = [&](const std::string& part) -> DWORD {
    return expectedLost.contains(part) ? 500 : failed ? 2000 : kPatienceMs;
  };
  // The agent listens until the tour ends.
  std::deque<ServiceCtlProcess> servicectl;
  for (const auto& [name, id, partName, opens, text, arguments] : kTour) {
    if (arguments) servicectl.emplace_back(arguments);
    const std::string part = partName ? partName : name;
    const HWND window = windows[name];
    if (id == kClose) {
      // A window without its layout is empty, and still closes.
      if (!window || !ShowsAnything(window)) missed.insert(part);
      if (!window) continue;
      CloseTouredWindow(window);
      windows.erase(name);
      continue;
    }
    const bool ready = window && WaitUntil(
                                     [&] {
                                       CloseMessageBoxes(window);
                                       if (id == kLook) return Shows(window, text);
                                       const ElementInfo element = GetElement(window, id);
                                       return IsWindowEnabled(window) && element.exposed &&
                                              element.enabled && (!text || element.text == text);
                                     },
                                     patience(part));
    failed |= !ready && !expectedLost.contains(part);
    if (!ready) missed.insert(part);
    if (ready && opens) {
      windows[opens] =
          ClickToOpen(marvolt, window, id, kMessageBoxes.contains(opens), patience(opens));
    } else if (ready && id != kLook) {
      ClickAt(window, GetElement(window, id).Center());
    }
    EXPECT_TRUE(Responds(main));
  }
  return missed;
}

class DamagedFiles : public testing::TestWithParam<Damage> {
 public:
  static void SetUpTestSuite() {
    ServiceCtl(L"sample");
    FillLibrary(30);
    ASSERT_TRUE(WritePrivateProfileStringW(L"viruslib", L"time", kVirusLibTime,
                                           Installed(L"ulvar\\smart.dat")));
    // Every page, the antivirus page's among them, and the vulnerability library's version.
    WriteTestFile(Installed(L"ZizAvazoz\\Modularize\\module_config.ini"),
                  "[module_state]\nvorsk_usb_base=1\ncollector_explorer_op=1\nnetwork_audit=1\n"
                  "security_reinforcement=1\nZirodor_uvoved=1\nbrov_av=1\nengine_av=1\n"
                  "leakfix=1\n[leaklib]\nver=3.2.1017\n");
    // A file that this process has loaded could not be damaged.
    FreeLibrary(GetModuleHandleW(L"VuravoraDI.dll"));
  }
};

// A drop-down and a tool tip may be shown at once, and a tool tip goes at the click that opens a
// window: neither is ever taken for the window that opened.
TEST(FrontWindow, IsNeverADropDownOrAToolTip) {
  WNDCLASSW popupClass{};
  popupClass.lpfnWndProc = DefWindowProcW;
  popupClass.hInstance = GetModuleHandleW(nullptr);
  popupClass.lpszClassName = plexa::kPopupClass;
  RegisterClassW(&popupClass);
  const auto show = [](const wchar_t* windowClass, DWORD exStyle) {
    return Unique<HWND, &DestroyWindow>(CreateWindowExW(exStyle, windowClass, nullptr,
                                                        WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                                        nullptr, nullptr, nullptr, nullptr));
  };
  const auto dialog = show(WC_DIALOG, 0);
  const auto dropDown = show(plexa::kPopupClass, WS_EX_TOPMOST);
  const auto toolTip = show(plexa::kPopupClass, WS_EX_TOPMOST);
  ASSERT_TRUE(dialog && dropDown && toolTip);
  EXPECT_EQ(FindFrontWindow(GetCurrentProcessId()), dialog.get());
}

TEST(IntactFiles, LetTheTourReachEveryWindow) {
  DamagedFiles::SetUpTestSuite();
  Marvolt marvolt;
  EXPECT_EQ(TakeTour(marvolt, marvolt.SignIn()), std::set<std::string>());
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_P(DamagedFiles, TakeWhatTheyServeAndNoMore) {
  const auto& [file, removed] = GetParam();
  // A database's journal belongs to the content that it was written for.
  const ScopedFile journal(file + L"-wal", std::nullopt);
  const ScopedFile index(file + L"-shm", std::nullopt);
  const ScopedFile damaged(file, removed ? std::nullopt : std::optional(Corrupt(file)));
  const Loss& loss = FindLoss(file);

  Marvolt marvolt(loss.switches);
  if (loss.outcome == Outcome::kEndsTheStart) {
    EXPECT_EQ(marvolt.Wait(), 0);
    return;
  }

  ASSERT_TRUE(WaitUntil([&] { return FindFrontWindow(marvolt.GetId()); }));
  const HWND first = FindFrontWindow(marvolt.GetId());
  if (loss.outcome == Outcome::kEmptyStandAlone) {
    EXPECT_TRUE(GetElements(first).empty());
    EXPECT_TRUE(Responds(first));
    PostMessageW(first, WM_CLOSE, 0, 0);
    EXPECT_EQ(marvolt.Wait(), 0);
    return;
  }
  if (!PathMatchSpecW(file, L"*\\LoginDlg.xml"))
    EnterCredentials(first, L"sysadmin", GetAdminPassword());
  if (PathMatchSpecW(file, L"*\\HostSetting.db")) AnswerMessageBox();
  if (loss.outcome == Outcome::kKeepsEverybodyOut) {
    EXPECT_TRUE(Responds(first));
    EXPECT_EQ(marvolt.Exit(), 0);
    return;
  }

  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    return IsWindowVisible(main = FindWindowOfProcess(kMainWindowClass, marvolt.GetId()));
  }));
  const std::set<std::string> lost = SplitNames(loss.lost);
  EXPECT_EQ(TakeTour(marvolt, main, lost), lost);
  EXPECT_EQ(marvolt.Exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Installation, DamagedFiles, testing::ValuesIn(ListDamages()));

}  // namespace
