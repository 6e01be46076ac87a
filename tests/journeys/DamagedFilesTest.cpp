// Each library, layout and data file of the installation is removed, then corrupted. The program
// ends, keeps everybody out, or goes on without it; it never crashes or hangs.
#include <shlwapi.h>

#include "host/system/Process.h"
#include "sdk/Installation.h"
#include "standins/engine/Automation.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"

namespace {

constexpr wchar_t kEndsTheStart[] =
    L"*\\VuravoraDI.dll;*\\trusted.sha256;*\\MarvoltApp.dll;*\\merrowin.dll;*\\OrvBase.dll;"
    L"*\\PlexaUIProxy.dll;*\\plexas.dll";
constexpr wchar_t kKeepsEverybodyOut[] = L"*\\HostSetting.dll;*\\HostSetting.db;*\\LoginDlg.xml";
constexpr std::pair<const wchar_t*, const wchar_t*> kStandAloneLayouts[] = {
    {L"*\\AboutDlg.xml", L"/OpenAbout"},
    {L"*\\OtpDlg.xml", L"/OpenOTP"},
    {L"*\\ImportConfigDlg.xml", L"/OpenImportConfig"},
};

// Through every window. An id is clicked in the front window; kBack closes that.
constexpr int kBack = 0;
constexpr int kLibraryTile = 10024, kShowLibrary = 10053, kSearch = 10058, kTrustList = 10060,
              kTypePath = 10610, kTrace = 10063, kTypeHash = 10606, kDetails = 30015,
              kUpdateButton = 1049;
constexpr int kTour[] = {kAlarmTab,    kDetails,     kBack,   kLogTab,      kConfigTab,
                         kLibraryTile, kShowLibrary, kSearch, kBack,        kTrustList,
                         kTypePath,    kBack,        kBack,   kTrace,       kTypeHash,
                         kBack,        kBack,        kBack,   kUpdateButton};
// The clicks that open a window.
constexpr int kOpeners[] = {kDetails,  kLibraryTile, kSearch,  kTrustList,
                            kTypePath, kTrace,       kTypeHash};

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

// A dialog ignores its buttons, or refuses them with a message, until its page has come, and an
// empty page cannot be seen to come. So the click is repeated, for as long as nothing has opened
// over `front` and disabled it, until a window opens.
void ClickToOpen(const Marvolt& marvolt, HWND front, int id, DWORD patienceMs) {
  const DWORD againAfterMs = std::min<DWORD>(5000, patienceMs);
  (void)WaitUntil(
      [&] {
        if (IsWindowEnabled(front)) ClickAt(front, GetElement(front, id).Center());
        return WaitUntil(
            [&] {
              if (const HWND box = FindMessageBox()) PostMessageW(box, WM_CLOSE, 0, 0);
              // Asked by its class, so that a box that is going meanwhile is not taken either.
              const HWND now = FindFrontWindow(marvolt.GetId());
              wchar_t windowClass[64] = {};
              return now != front && GetClassNameW(now, windowClass, std::size(windowClass)) &&
                     wcscmp(windowClass, plexa::kMessageBoxClass);
            },
            againAfterMs);
      },
      patienceMs);
}

// Returns how many clicks found their element. What a damage took away is waited for that long.
int TakeTour(const Marvolt& marvolt, HWND main, DWORD patienceMs) {
  int clicks = 0;
  HWND clickedIn = main;
  for (const int id : kTour) {
    HWND front = nullptr;
    const bool ready = WaitUntil(
        [&] {
          if (const HWND box = FindMessageBox()) PostMessageW(box, WM_CLOSE, 0, 0);
          front = FindFrontWindow(marvolt.GetId());
          if (!front || front == FindMessageBox()) return false;
          if (id == kBack) return front != main && front != clickedIn;
          const ElementInfo element = GetElement(front, id);
          return element.exposed && element.enabled;
        },
        patienceMs);
    if (ready && id == kBack) {
      EXPECT_TRUE(WaitUntil([&] {
        const HWND box = FindMessageBox();
        PostMessageW(box ? box : front, WM_CLOSE, 0, 0);
        return WaitUntil([&] { return !IsWindowVisible(front); }, 500);
      }));
      clickedIn = nullptr;
    } else if (ready && std::ranges::count(kOpeners, id)) {
      ClickToOpen(marvolt, front, id, patienceMs);
      clickedIn = front;
      ++clicks;
    } else if (ready) {
      ClickAt(front, GetElement(front, id).Center());
      clickedIn = front;
      ++clicks;
    }
    EXPECT_TRUE(Responds(main));
  }
  return clicks;
}

class DamagedFiles : public testing::TestWithParam<Damage> {
 public:
  static void SetUpTestSuite() {
    ServiceCtl(L"sample");
    FillLibrary(30);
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
  EXPECT_EQ(TakeTour(marvolt, marvolt.SignIn(), kPatienceMs),
            std::ssize(kTour) - std::ranges::count(kTour, kBack));
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_P(DamagedFiles, NeverCrashOrHangTheProgram) {
  const auto& [file, removed] = GetParam();
  // A database's journal belongs to the content that it was written for.
  const ScopedFile journal(file + L"-wal", std::nullopt);
  const ScopedFile index(file + L"-shm", std::nullopt);
  const ScopedFile damaged(file, removed ? std::nullopt : std::optional(Corrupt(file)));
  const auto is = [&](const wchar_t* patterns) { return PathMatchSpecW(file, patterns); };

  const auto standAlone =
      std::ranges::find_if(kStandAloneLayouts, [&](const auto& row) { return is(row.first); });
  const bool isStandAlone = standAlone != std::end(kStandAloneLayouts);
  Marvolt marvolt(isStandAlone ? standAlone->second : L"");
  if (is(kEndsTheStart)) {
    EXPECT_EQ(marvolt.Wait(), 0);
    return;
  }

  ASSERT_TRUE(WaitUntil([&] { return FindFrontWindow(marvolt.GetId()); }));
  const HWND first = FindFrontWindow(marvolt.GetId());
  if (!isStandAlone && !is(L"*\\LoginDlg.xml"))
    EnterCredentials(first, L"sysadmin", GetAdminPassword());
  if (is(L"*\\HostSetting.db")) AnswerMessageBox();
  if (isStandAlone || is(kKeepsEverybodyOut)) {
    EXPECT_TRUE(Responds(first));
    EXPECT_EQ(marvolt.Exit(), 0);
    return;
  }

  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    return IsWindowVisible(main = FindWindowOfProcess(kMainWindowClass, marvolt.GetId()));
  }));
  TakeTour(marvolt, main, 500);
  EXPECT_EQ(marvolt.Exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Installation, DamagedFiles, testing::ValuesIn(ListDamages()));

}  // namespace
