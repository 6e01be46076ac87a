// The whole interface runs on the test's thread, as it would on the launcher's, while another
// thread plays a restless user, the console and the services. In one process, so that its handles
// and its heap can be counted.
#include <malloc.h>
#include <shlwapi.h>

#include <deque>
#include <random>

#include "app/Startup.h"
#include "host/FamilyPrograms.h"
#include "host/Messages.h"
#include "host/system/Process.h"
#include "platform/window/Thread.h"
#include "platform/window/Window.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/HostSetting.h"
#include "sdk/Installation.h"
#include "sdk/ScanTaskShare.h"
#include "sdk/TarnEvents.h"
#include "standins/common/Standin.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/Stock.h"

namespace {

constexpr wchar_t kAccount[] = L"soak";
constexpr DWORD kEveryRole = 31;

int GetOption(const wchar_t* variable, int otherwise) {
  const CString text = _wgetenv(variable);
  return text.IsEmpty() ? otherwise : _wtoi(text);
}

struct Stock {
  int handles;
  int gdiObjects;
  size_t heapBytes;
};

class Monkey {
 public:
  explicit Monkey(int seed) : m_random(seed) {}

  // False when the interface has ended or hangs.
  bool Step() {
    const HWND main = FindWindowOfProcess(kMainWindowClass, GetCurrentProcessId());
    if (!main || !SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr))
      return false;
    if (IsIconic(main) || !IsWindowVisible(main)) ShowWindow(main, SW_RESTORE);
    CloseOtherPrograms();

    const int roll = Below(1000);
    if (roll < 3) {
      Lock();
    } else if (roll < 10) {
      Note(L"a second process");
      Forward(Pick({L"", L"/OpenMainPanel", L"/OpenWhiteListManage", L"/UpdateWhiteListCount"}));
    } else if (roll < 20) {
      PlayService();
    } else if (roll < 50) {
      ForwardCommand(main);
    } else if (roll < 100) {
      Note(L"an event");
      SignalEvent(
          Pick<const wchar_t*>({kWorkModeChangedEvent, kUsersChangedEvent, kWhiteCountChangedEvent,
                                TARN::kDeviceAlarmEvent, TARN::kHostHardenAlarmEvent}));
    } else {
      UseFrontWindow(main);
    }
    return true;
  }

  CString GetLastSteps() const {
    CString text;
    for (const CString& step : m_lastSteps)
      text += step + L"\n";
    return text;
  }

  std::set<CString> windowsSeen;

 private:
  int Below(size_t limit) { return static_cast<int>(m_random() % limit); }

  template <class T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[Below(choices.size())];
  }

  void Note(const CString& step) {
    m_lastSteps.push_back(step);
    if (m_lastSteps.size() > 20) m_lastSteps.pop_front();
  }

  static void CloseOtherPrograms() {
    for (const wchar_t* windowClass : {kSettingWindowClass, L"ExplorerWClass"}) {
      if (const HWND window = FindWindowW(windowClass, nullptr))
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }

  // The signed-in account goes, and comes back for the next sign-in.
  void Lock() {
    Note(L"the lock");
    ServiceCtl(CString(L"user delete ") + kAccount);
    AddAccount(kAccount, kEveryRole);
  }

  void PlayService() {
    const CString command =
        Pick({L"record fill program-alarm 3", L"attack 10.0.0.1 445 10.0.0.2 1025 soak",
              L"agent tell updated", L"agent tell first-half", L"agent tell failed",
              L"connection on", L"connection off", L"set work-mode 2"});
    Note(command);
    ChildProcess(Installed(L"servicectl.exe"), command).Wait();
  }

  void ForwardCommand(HWND main) {
    const UINT message =
        Pick({UM_OPEN_MAIN_PANEL, UM_OPEN_WHITELIST_MANAGE, UM_OPEN_WHITELIST_MANAGE, UM_SHOW_MAIN,
              UM_SCAN_TASK, UM_CANCEL_SCAN_TASK, UM_CANCEL_SCAN_TASK, UM_VIRUS_SCAN_TASK,
              UM_CANCEL_VIRUS_SCAN_TASK, UM_WHITELIST_COUNT_CHANGED});
    Note(FormatText(L"message %u", message));
    PostMessageW(main, message, 1, 0);
  }

  void UseFrontWindow(HWND main) {
    const HWND popup = Below(2) ? FindPopup() : nullptr;
    const HWND window = popup ? popup : FindFrontWindow(GetCurrentProcessId());
    if (!window) return Note(L"no window to use");
    const CString title = CWindow(window).GetText();
    windowsSeen.insert(title);
    if (title == kLoginTitle) return SignIn(window);

    // Closing the main window would end the run. The rest is what a person could aim at.
    std::vector<ElementInfo> targets = GetElements(window);
    std::erase_if(targets, [&](const ElementInfo& element) {
      return !element.exposed || (element.id == SC_CLOSE && window == main) ||
             (element.id == 0 && (element.text.IsEmpty() || Below(8) != 0) && !popup);
    });
    if (targets.empty()) {
      // One of the system's pickers.
      if (window != main && !popup) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      return Note(L"cancel " + title);
    }

    const ElementInfo& target = targets[Below(targets.size())];
    const int roll = Below(10);
    Note(FormatText(L"%d on %d in %s", roll, target.id, title));
    if (roll < 7) {
      ClickAt(window, target.Center());
    } else if (roll == 7) {
      TurnWheel(window, target.Center(), Below(7) - 3);
    } else if (roll == 8) {
      TypeText(Pick({L"a", L"%_'", L"文件", L"C:\\work", L"0123456789abcdef0123456789abcdef"}));
    } else {
      PressKey(Pick<WORD>(
          {VK_TAB, VK_TAB, VK_BACK, VK_DOWN, window == main ? WORD{VK_END} : WORD{VK_RETURN}}));
    }
  }

  // Without waiting for any of it: a lock or a message box may come in between.
  void SignIn(HWND dialog) {
    Note(L"sign in");
    for (const auto& [id, text] :
         {std::pair{kUserEdit, CString(kAccount)}, {kPasswordEdit, GetAdminPassword()}}) {
      ClickAt(dialog, GetElement(dialog, id).Center());
      if (!WaitUntil([&] { return GetElement(dialog, id).focused; }, 2000)) return;
      PressKey('A', VK_CONTROL);
      PressKey(VK_BACK);
      TypeText(text);
    }
    PressKey(VK_RETURN);
    (void)WaitUntil([&] { return !IsWindow(dialog) || FindMessageBox(); }, 5000);
  }

  std::mt19937 m_random;
  std::deque<CString> m_lastSteps;
};

// The least that was held at any of the looks: what is open at one moment comes and goes.
void Lower(std::optional<Stock>& least) {
  const Stock now{CountKernelHandles(), CountGdiObjects(), CountHeapBytes()};
  least = !least ? now
                 : Stock{std::min(least->handles, now.handles),
                         std::min(least->gdiObjects, now.gdiObjects),
                         std::min(least->heapBytes, now.heapBytes)};
}

void Soak(int steps, int seed) {
  constexpr int kStepsBetweenLooks = 100;
  constexpr int kStepsToWarmUp = 2000;
  Monkey monkey(seed);
  std::array<std::optional<Stock>, 4> quarters;
  for (int step = 0; step < steps; ++step) {
    ASSERT_TRUE(monkey.Step()) << "ended or hung at step " << step << " after:\n"
                               << monkey.GetLastSteps();
    if (step % kStepsBetweenLooks != 0) continue;
    ASSERT_EQ(_heapchk(), _HEAPOK) << monkey.GetLastSteps();
    Lower(quarters[step * 4 / steps]);
  }

  for (const auto& stock : quarters) {
    if (stock)
      std::cout << stock->handles << " handles, " << stock->gdiObjects << " GDI objects, "
                << stock->heapBytes / 1024 << " KB\n";
  }
  for (const CString& title : monkey.windowsSeen)
    std::cout << "used " << title << "\n";
  EXPECT_GT(monkey.windowsSeen.size(), 2U);
  if (steps / 4 < kStepsToWarmUp) return;
  EXPECT_LE(quarters[3]->handles, quarters[1]->handles + 20);
  EXPECT_LE(quarters[3]->gdiObjects, quarters[1]->gdiObjects + 20);
  EXPECT_LE(quarters[3]->heapBytes, quarters[1]->heapBytes * 5 / 4);
}

TEST(Soak, NeitherCrashesNorHangsNorGrows) {
  ServiceCtl(L"sample");
  FillLibrary(700);
  AddAccount(kAccount, kEveryRole);
  // Full scans stay short, and links open no browser.
  ServiceCtl(L"whitelist except C:\\windows");
  for (const wchar_t* scheme : {L"http", L"https"})
    SHDeleteKeyW(HKEY_CLASSES_ROOT, scheme);

  const UniqueHandle monkey = StartThread([] {
    const DWORD process = GetCurrentProcessId();
    const ScopeExit end([&] {
      for (const HWND window : ListWindowsOf(process))
        PostMessageW(window, GetTrayExitMessage(), 0, 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return FindFrontWindow(process); }));
    EnterCredentials(FindFrontWindow(process), kAccount, GetAdminPassword());
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowVisible(FindWindowOfProcess(kMainWindowClass, process)); }));
    Soak(GetOption(L"MARVOLT_SOAK_STEPS", 600), GetOption(L"MARVOLT_SOAK_SEED", 1));
  });
  EXPECT_EQ(RunApplication(GetModuleHandleW(nullptr), L"", SW_SHOW), 1);
  // The interface's last act is a filter that would end this process quietly on a crash.
  SetUnhandledExceptionFilter(nullptr);
  WaitForSingleObject(monkey.get(), INFINITE);
}

}  // namespace
