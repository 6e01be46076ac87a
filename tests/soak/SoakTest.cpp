// The whole interface runs on the test's thread, as it would on the launcher's, while another
// thread plays a restless user, the console and the services, and a third watches that both get
// on. In one process, so that its handles and its heap can be counted.
//
// MARVOLT_SOAK_STEPS and MARVOLT_SOAK_SEED choose the run; scripts/soak sets them.
#include <malloc.h>
#include <psapi.h>
#include <shlwapi.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <regex>

#include "app/Startup.h"
#include "host/FamilyPrograms.h"
#include "host/Messages.h"
#include "host/system/Process.h"
#include "mainwnd/FCTrayIcon.h"
#include "mainwnd/MainDlg.h"
#include "mainwnd/ServiceWatcher.h"
#include "platform/window/File.h"
#include "platform/window/Thread.h"
#include "platform/window/Window.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/HostSetting.h"
#include "sdk/Installation.h"
#include "sdk/ScanTaskShare.h"
#include "sdk/TarnEvents.h"
#include "standins/common/Standin.h"
#include "standins/engine/Automation.h"
#include "tests/soak/Backtrace.h"
#include "tests/soak/Holdings.h"
#include "tests/support/HeapCheck.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/Records.h"
#include "tests/support/Stock.h"
#include "ui/LiveRequests.h"
#include "ui/engine/Resources.h"
#include "ui/engine/UiThread.h"

namespace {

constexpr wchar_t kAccount[] = L"soak";
constexpr DWORD kEveryRole = 31;
constexpr int kMainTabs[] = {kWhiteListTab, kAlarmTab, kLogTab, kConfigTab, kVirusTab};

// Texts that posted requests point to. They outlive the window that reads them.
constexpr wchar_t kEmptyFile[] = L"C:\\work\\soak-empty.txt";
constexpr wchar_t kSomeFile[] = L"C:\\work\\soak-file.exe";
constexpr wchar_t kMissingFile[] = L"C:\\work\\soak-missing.exe";

int GetOption(const wchar_t* variable, int otherwise) {
  const CString text = _wgetenv(variable);
  return text.IsEmpty() ? otherwise : _wtoi(text);
}

// Printed at once, since a crash or a hang ends the process before the buffers are written.
void Print(const std::string& text) {
  fflush(stdout);
  fputs(text.c_str(), stdout);
  fflush(stdout);
}

CString GetClassText(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// Without a message to the window, which a hung interface would never answer.
CString GetTitleQuietly(HWND window) {
  wchar_t title[256] = L"";
  InternalGetWindowText(window, title, 256);
  return title;
}

// This process's top-level windows, from the front, and the end of the program's log: what a
// person would have seen, and what the program said it did. Safe while the interface hangs.
std::string DescribeScene() {
  std::string text = "The windows, from the front:\n";
  for (const HWND window : ListWindowsOf(GetCurrentProcessId())) {
    const HWND owner = GetWindow(window, GW_OWNER);
    char flags[96];
    snprintf(flags, sizeof flags,
             "%s%s%s, owned by %p: ", IsWindowVisible(window) ? "visible" : "hidden",
             IsWindowEnabled(window) ? "" : ", disabled", IsIconic(window) ? ", minimised" : "",
             static_cast<void*>(owner));
    char head[32];
    snprintf(head, sizeof head, "  %p ", static_cast<void*>(window));
    text +=
        head + ToUtf8(GetClassText(window)) + " " + flags + ToUtf8(GetTitleQuietly(window)) + "\n";
  }
  constexpr int kLogLines = 40;
  const CString log = ReadProgramLog();
  int start = log.GetLength();
  for (int lines = 0; start > 0 && lines <= kLogLines; --start) {
    if (log[start - 1] == L'\n') ++lines;
  }
  return text + "The end of the program's log:\n" + ToUtf8(log.Mid(start)) + "\n";
}

// The front window, when it is disabled and a window that it owns, directly or through others,
// waits behind it, for longer than the system takes to raise an owned window with its owner: the
// clicks meant for the dialog that disabled it then land on it, and nothing answers them. Null
// otherwise. Tool tips and drop-downs stay in front of everything and do not count.
HWND FindDisabledOwnerInFront() {
  constexpr DWORD kRaisingMs = 1000;
  const auto counts = [](HWND window) {
    return IsWindowVisible(window) && !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  };
  const auto find = [&] {
    const std::vector<HWND> windows = ListWindowsOf(GetCurrentProcessId());
    const auto front = std::ranges::find_if(windows, counts);
    if (front == windows.end() || IsWindowEnabled(*front)) return HWND();
    for (auto back = front + 1; back != windows.end(); ++back) {
      if (!counts(*back) || !IsWindowEnabled(*back)) continue;
      for (HWND owner = GetWindow(*back, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == *front) return owner;
      }
    }
    return HWND();
  };
  return find() && !WaitUntil([&] { return !find(); }, kRaisingMs) ? find() : nullptr;
}

// The last steps, for a report from any thread: the monkey's, the watchdog's or one that crashed.
class StepLog {
 public:
  explicit StepLog(int seed) : m_seed(seed) {}

  // Monkey's thread.
  void Add(int step, const CString& what) {
    const unsigned next = m_count.load();
    snprintf(m_lines[next % kKept].data(), kLineBytes, "%6d %s", step, ToUtf8(what).c_str());
    m_count = next + 1;
  }

  int GetSeed() const { return m_seed; }

  std::string Describe() const {
    std::string text = "seed " + std::to_string(m_seed) + "; the last steps:\n";
    const unsigned count = m_count.load();
    for (unsigned line = count > kKept ? count - kKept : 0; line < count; ++line)
      text += std::string(m_lines[line % kKept].data()) + "\n";
    return text;
  }

 private:
  static constexpr unsigned kKept = 40;
  static constexpr size_t kLineBytes = 240;

  const int m_seed;
  std::array<std::array<char, kLineBytes>, kKept> m_lines{};
  std::atomic<unsigned> m_count = 0;
};

StepLog* g_pStepLog = nullptr;

constexpr DWORD kHeapCorruption = 0xC0000374;
constexpr DWORD kStackBufferOverrun = 0xC0000409;

bool IsFatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case kHeapCorruption:
    case kStackBufferOverrun:
      return true;
    default:
      return false;
  }
}

// Whether the address is in this program or one of the installation's libraries, not in the
// system's own: the system probes memory on purpose at times, and handles what it finds.
bool IsOurCode(const void* address) {
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH] = L"";
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const wchar_t*>(address), &module) ||
      !GetModuleFileNameW(module, path, MAX_PATH)) {
    return false;
  }
  return StrStrIW(path, L"\\windows\\") == nullptr;
}

std::atomic<int> g_faults = 0;

// First chance: a fault in a timer's callback would otherwise be swallowed by the system. Among
// them are the traps of undefined behaviour.
LONG CALLBACK NoteFault(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (!IsFatal(record.ExceptionCode) || !IsOurCode(record.ExceptionAddress))
    return EXCEPTION_CONTINUE_SEARCH;
  ++g_faults;
  char head[96];
  snprintf(head, sizeof head, "\nFAULT %08lX in thread %lu at\n", record.ExceptionCode,
           GetCurrentThreadId());
  Print(head + DescribeStack(*exception->ContextRecord) +
        (g_pStepLog ? g_pStepLog->Describe() : ""));
  return EXCEPTION_CONTINUE_SEARCH;
}

struct Stock {
  int handles;  // Without the system's leak below.
  int gdiObjects;
  size_t heapBytes;         // The C runtime's, which all our libraries share.
  size_t processHeapBytes;  // The system's, which holds what its libraries allocate for us.
  size_t workingSetBytes;   // Reported only: the system's share of it comes and goes.
  int pickerKeys;           // Reported only.
  // Reported only: each file in the white list takes the data manager some memory of its own,
  // and the monkey adds files.
  size_t whiteListedFiles;
};

Stock TakeStock() {
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  // Those that the system's open-file picker leaves open, which are not ours to close: the white
  // list's and the import's pickers give it no folder to start in, and the monkey only cancels
  // them, so no last folder is ever stored and each opening leaves one more. The folder picker
  // leaves none.
  const int pickerKeys = CountPickerKeys(CountHandlesByKind());
  return {CountKernelHandles() - pickerKeys,
          CountGdiObjects(),
          CountHeapBytes(),
          CountSystemHeapBytes(),
          memory.WorkingSetSize,
          pickerKeys,
          ReadLibrary().size()};
}

std::string Describe(const Stock& stock) {
  char text[224];
  snprintf(text, sizeof text,
           "%5d handles, %5d GDI objects, %7zu KB heap, %7zu KB system heap, %7zu KB working set, "
           "%4d picker keys, %5zu white-listed files",
           stock.handles, stock.gdiObjects, stock.heapBytes / 1024, stock.processHeapBytes / 1024,
           stock.workingSetBytes / 1024, stock.pickerKeys, stock.whiteListedFiles);
  return text;
}

// Ends the process, with what led there, when the interface stops answering or the monkey stops
// getting on: in a step, or in what comes before the steps. A hung interface would otherwise hold
// the test until the sandbox's time-out, and print nothing of its steps.
class Watchdog {
 public:
  static constexpr DWORD kLookEveryMs = 5000;
  // A step waits at most kPatienceMs for any one thing, and a few things at the most.
  static constexpr DWORD kStepPatienceMs = 3 * kPatienceMs;

  // On the monkey's thread, before anything that could hang.
  Watchdog(const StepLog& log, DWORD uiThreadId)
      : m_log(log),
        m_uiThread(OpenThread(THREAD_ALL_ACCESS, FALSE, uiThreadId)),
        m_monkeyThread(OpenThread(THREAD_ALL_ACCESS, FALSE, GetCurrentThreadId())) {
    m_thread = StartThread([this] { Watch(); });
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    SetEvent(m_stop.get());
    WaitForSingleObject(m_thread.get(), INFINITE);
  }

  // The monkey's thread: from now on it does `what`, which ends within `patienceMs` of its start,
  // or of the last beat.
  void Begin(const char* what, DWORD patienceMs) {
    // The beat first: the patience may be shorter than the time that the last thing took.
    Beat();
    m_patienceMs = patienceMs;
    m_what = what;
  }

  // The monkey's thread, after each step.
  void Beat() { m_lastBeat = GetTickCount(); }

 private:
  void Watch() {
    while (WaitForSingleObject(m_stop.get(), kLookEveryMs) == WAIT_TIMEOUT) {
      const HWND main = FindWindowOfProcess(kMainWindowClass, GetCurrentProcessId());
      if (main && !SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr) &&
          IsWindow(main)) {
        return Bite("the interface has not answered for a minute");
      }
      if (GetTickCount() - m_lastBeat > m_patienceMs)
        return Bite(std::string(m_what) + " has not ended");
    }
  }

  [[noreturn]] void Bite(const std::string& what) {
    Print("\nHUNG: " + what + "\nThe interface's thread:\n" + DescribeThread(m_uiThread.get()) +
          "The monkey's thread:\n" + DescribeThread(m_monkeyThread.get()) + m_log.Describe() +
          DescribeScene());
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;)
      Sleep(INFINITE);
  }

  const StepLog& m_log;
  UniqueHandle m_uiThread;
  UniqueHandle m_monkeyThread;
  UniqueHandle m_stop = CreateManualResetEvent();
  std::atomic<const char*> m_what = "the sign-in";
  std::atomic<DWORD> m_patienceMs = kStepPatienceMs;
  std::atomic<DWORD> m_lastBeat = GetTickCount();
  UniqueHandle m_thread;
};

class Monkey {
 public:
  Monkey(int seed, StepLog& log) : m_random(seed), m_log(log) {}

  // False when the interface has ended or hangs.
  bool Step(int step) {
    m_step = step;
    const HWND main = FindWindowOfProcess(kMainWindowClass, GetCurrentProcessId());
    if (!main || !SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr))
      return false;
    if (IsIconic(main) || !IsWindowVisible(main)) Restore(main);
    CloseOtherPrograms();

    const int roll = Below(1000);
    if (roll < 2) {
      LetIdleTimeRunOut(main);
    } else if (roll < 4) {
      DeleteAccount(main);
    } else if (roll < 12) {
      ForwardFromSecondProcess();
    } else if (roll < 27) {
      PlayService();
    } else if (roll < 50) {
      PostForwardedCommand(main);
    } else if (roll < 70) {
      SignalServiceEvent();
    } else if (roll < 85) {
      PostComponentRequest(main);
    } else {
      UseFrontWindow(main);
    }
    return true;
  }

  // What the run reached, for its report and its checks.
  std::map<CString, int> windowsUsed;
  std::map<int, int> mainElementsClicked;
  int idleLocks = 0;
  int idleLockTries = 0;
  int signIns = 0;

 private:
  int Below(size_t limit) { return static_cast<int>(m_random() % limit); }

  template <class T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[Below(choices.size())];
  }

  int PickTaskId() { return Pick({0, 1, 2, 7, 31}); }

  void Note(const CString& step) { m_log.Add(m_step, step); }

  static void CloseOtherPrograms() {
    for (const wchar_t* windowClass : {kSettingWindowClass, L"ExplorerWClass"}) {
      if (const HWND window = FindWindowW(windowClass, nullptr))
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }

  // From the notification area, from the task bar, or as another program does it.
  void Restore(HWND main) {
    const HWND icon = FindWindowOfProcess(L"uis_tray_icon_notify", GetCurrentProcessId());
    const int roll = Below(3);
    Note(FormatText(L"restore %d", roll));
    if (roll == 0 && icon && !IsWindowVisible(main)) {
      PostMessageW(icon, UM_TRAYICON_CALLBACK, 0, WM_LBUTTONDOWN);
    } else if (roll == 1 && IsIconic(main)) {
      PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else {
      ShowWindow(main, SW_RESTORE);
    }
    (void)WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }, 2000);
  }

  // Nobody touches the mouse for longer than the limit, and the next check locks the window.
  // A scan that runs meanwhile holds the lock off, and it comes in a later step.
  void LetIdleTimeRunOut(HWND main) {
    Note(L"idle");
    ++idleLockTries;
    if (IsLocked(main)) return;
    PostToUiThread(m_lifetime, [] { g_tLastMouseMove = _time64(nullptr) - 24 * 60 * 60; });
    constexpr DWORD kLongerThanACheckMs = 15000;
    if (AwaitSignIn(kLongerThanACheckMs)) ++idleLocks;
  }

  // The signed-in account goes, and comes back for the next sign-in. The lock follows when the
  // services tell of it.
  void DeleteAccount(HWND main) {
    Note(L"delete the account");
    const bool wasLocked = IsLocked(main);
    ServiceCtl(CString(L"user delete ") + kAccount);
    AddAccount(kAccount, kEveryRole);
    if (!wasLocked) (void)AwaitSignIn(kLockingMs);
  }

  // The dialog that stands over the locked window, when it is up.
  static HWND FindSignInDialog() {
    const HWND dialog = FindWindowW(WC_DIALOG, kLoginTitle);
    return IsWindowVisible(dialog) ? dialog : nullptr;
  }

  // Whether the window is locked, or on its way there: the overlay comes first, and the sign-in
  // dialog only once the window has closed what the absent user left open.
  static bool IsLocked(HWND main) {
    return GetElement(main, kLockOverlay).visible || FindSignInDialog();
  }

  [[nodiscard]] static bool AwaitSignIn(DWORD timeoutMs) {
    return WaitUntil([] { return FindSignInDialog() != nullptr; }, timeoutMs);
  }

  // Each row of the second process's table, and the first process's own switches.
  void ForwardFromSecondProcess() {
    const int id = PickTaskId();
    const CString switches =
        Pick<CString>({L"", L"/hide", L"/OpenMainPanel", L"/OpenWhiteListManage", L"/OpenSetting",
                       FormatText(L"/ScanTask /Hide /TaskId %d", id),
                       FormatText(L"/ScanTask /Cancel /TaskId %d", id),
                       FormatText(L"/funname=kelvrin_new /hide /taskid=%d", id),
                       FormatText(L"/funname=kelvrin_new /hide /canceltaskid=%d", id),
                       L"/UpdateWhiteListCount", L"/openmainpanel"});
    Note(L"a second process with " + switches);
    Forward(switches);
  }

  void PlayService() {
    const int id = PickTaskId() + 1;
    const CString command =
        Pick<CString>({L"record fill program-alarm 3",
                       L"record fill device-alarm 2",
                       L"record fill network-alarm 2",
                       L"record fill hardening-alarm 2",
                       L"record fill program-log 5",
                       L"record fill user-log 5",
                       L"record fill copy-log 3",
                       L"record fill device-log 3",
                       L"record fill network-log 3",
                       L"record fill hardening-log 3",
                       L"record fill virus-log 3",
                       L"attack 10.0.0.1 445 10.0.0.2 1025 soak",
                       L"agent tell updated",
                       L"agent tell first-half",
                       L"agent tell second-half",
                       L"agent tell nothing-new",
                       L"agent tell failed",
                       L"agent tell no-server",
                       L"agent tell no-internet",
                       L"agent tell policies-busy",
                       L"agent tell policies-updated",
                       L"agent tell policies-failed",
                       L"connection on",
                       L"connection off",
                       L"game-mode on",
                       L"game-mode off",
                       L"set work-mode 0",
                       L"set work-mode 1",
                       L"set work-mode 2",
                       FormatText(L"task start %d", id),
                       FormatText(L"task cancel %d", id),
                       FormatText(L"user role %s %d", kAccount, Pick({1, 5, 14, 31}))});
    Note(command);
    if (command == L"agent answer") return StartAgent();
    ChildProcess servicectl(Installed(L"servicectl.exe"), command);
    // Refusals are fine: a task that is still running, say. Not answering is not.
    EXPECT_NE(servicectl.Wait(), -1) << "servicectl " << command << " did not end";
    if (command.Left(9) == L"user role") SignalEvent(kUsersChangedEvent);
  }

  // An update agent that answers the next requests, for the update button and its dialog.
  void StartAgent() {
    if (m_agent && !m_agent->HasEnded()) return Note(L"the agent still waits");
    const CString answers =
        Pick({L"updated", L"nothing-new", L"failed", L"no-server", L"no-internet", L"policies-busy",
              L"first-half second-half", L"silence", L"updated policies-updated",
              L"nothing-new policies-failed"});
    Note(L"the agent will answer " + answers);
    m_agent.emplace(Installed(L"servicectl.exe"), L"agent answer " + answers);
  }

  void PostForwardedCommand(HWND main) {
    const UINT message =
        Pick({UM_OPEN_MAIN_PANEL, UM_OPEN_WHITELIST_MANAGE, UM_OPEN_SETTING, UM_SHOW_MAIN,
              UM_SCAN_TASK, UM_CANCEL_SCAN_TASK, UM_CANCEL_SCAN_TASK, UM_VIRUS_SCAN_TASK,
              UM_CANCEL_VIRUS_SCAN_TASK, UM_WHITELIST_COUNT_CHANGED});
    const int id = PickTaskId();
    Note(FormatText(L"message %u with %d", message, id));
    PostMessageW(main, message, id, 0);
  }

  void SignalServiceEvent() {
    const wchar_t* event =
        Pick<const wchar_t*>({kWorkModeChangedEvent, kUsersChangedEvent, kWhiteCountChangedEvent,
                              TARN::kWhiteListAlarmEvent, TARN::kDeviceAlarmEvent,
                              TARN::kNetDefenseAlarmEvent, TARN::kHostHardenAlarmEvent});
    Note(CString(L"the event ") + event);
    SignalEvent(event);
  }

  // What the components loaded into the process may ask of the window.
  void PostComponentRequest(HWND main) {
    const int roll = Below(9);
    Note(FormatText(L"request %d", roll));
    const auto text = [](const wchar_t* value) { return LiveRequests<CString>::Add(value); };
    switch (roll) {
      case 0:
        PostMessageW(main, UM_ADD_TO_WHITELIST, 0,
                     text(Pick({kEmptyFile, kSomeFile, kMissingFile})));
        break;
      case 1:
        PostMessageW(main, UM_OPEN_URL, 0, text(Pick({L"", L"https://example.com/soak"})));
        break;
      case 2:
        PostMessageW(main, Pick({UM_DEVICE_READ_ONLY, UM_DEVICE_READ_WRITE}), 0,
                     text(Pick({L"安全U盘", L"USB\\VID_0951&PID_1666\\soak"})));
        break;
      case 3:
        PostMessageW(main, UM_RELOAD_CONFIG, Below(2), 0);
        break;
      case 4:
        PostMessageW(main, RegisterWindowMessageW(L"Marvolt_Update_Work_Mode"), 0, 0);
        break;
      case 5:
        PostMessageW(main, UM_LEAK_LOG_CHANGED, Below(2), 0);
        break;
      case 6:
        if (!PostMessageW(main, Pick({UM_ALARM_PAGE_TEXT, UM_ALARM_PAGE_NOTIFY}), Below(3),
                          text(L"soak")))
          Note(L"not posted");
        break;
      default:
        if (const HWND icon = FindWindowOfProcess(L"uis_tray_icon_notify", GetCurrentProcessId()))
          PostMessageW(icon, UM_TRAYICON_CALLBACK, 0,
                       Pick<LPARAM>({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONUP}));
        break;
    }
  }

  // The sign-in dialog takes the keyboard, and lies over the window, when the lock comes between
  // the choice of a window and the input for it; and closing that dialog, as Escape does, closes
  // the main window. A lock comes in the middle of a step when a scan held it off, or when the
  // services tell of a deleted account.
  void UseFrontWindow(HWND main) {
    const bool wasLocked = IsLocked(main);
    if (wasLocked) (void)AwaitSignIn(kLockingMs);
    const HWND popup = Below(2) ? FindPopup() : nullptr;
    const HWND window = popup ? popup : FindFrontWindow(GetCurrentProcessId());
    if (!window) return Note(L"no window to use");
    const CString title = CWindow(window).GetText();
    const bool box = window == FindMessageBox();
    ++windowsUsed[GetClassText(window) + L" " + title +
                  (box ? L": " + GetElement(window, plexa::kMessageTextId).text : CString())];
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
    if (!wasLocked && IsLocked(main)) {
      Print("\nstep " + std::to_string(m_step) + ": the lock came before the input\n");
      return Note(L"the lock came first");
    }
    Note(FormatText(L"%d on %d in %s", roll, target.id, title));
    if (roll < 7) {
      if (window == main) ++mainElementsClicked[target.id];
      ClickAt(window, target.Center());
    } else if (roll == 7) {
      TurnWheel(window, target.Center(), Below(7) - 3);
    } else if (roll == 8) {
      TypeText(
          Pick({L"a", L" ", L"%_'", L"文件", L"C:\\work", L"0123456789abcdef0123456789abcdef"}));
    } else {
      PressKey(
          Pick<WORD>({VK_TAB, VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_BACK, VK_DOWN, VK_END}));
    }
  }

  // Now and then with a wrong password first. Without waiting for any of it: a lock or a
  // message box may come in between.
  void SignIn(HWND dialog) {
    const bool wrong = Below(5) == 0;
    Note(wrong ? L"sign in wrongly" : L"sign in");
    for (const auto& [id, text] :
         {std::pair{kUserEdit, CString(kAccount)},
          {kPasswordEdit, wrong ? CString(L"not the password") : GetAdminPassword()}}) {
      ClickAt(dialog, GetElement(dialog, id).Center());
      if (!WaitUntil([&] { return GetElement(dialog, id).focused; }, 2000)) return;
      PressKey('A', VK_CONTROL);
      PressKey(VK_BACK);
      TypeText(text);
    }
    PressKey(VK_RETURN);
    if (WaitUntil([&] { return !IsWindow(dialog) || FindMessageBox(); }, 5000) && !IsWindow(dialog))
      ++signIns;
  }

  // Closing what the absent user left open, the settings program among them, may take seconds.
  static constexpr DWORD kLockingMs = 10000;

  std::mt19937 m_random;
  StepLog& m_log;
  int m_step = 0;
  Lifetime m_lifetime;
  std::optional<ChildProcess> m_agent;
};

// The warm-up below takes a tenth of a second, also on i686.
constexpr DWORD kWarmUpPatienceMs = kPatienceMs;

// Every image that the skin's files name, decoded once, on the interface's thread: the engine keeps
// each picture from its first use to the end of the process, so one that the run reaches first
// after the warm-up would count as growth. What leaks still grows after this. Answers how many.
int DecodeEveryImage() {
  const std::wregex image(LR"re(<Image\s+id="([^"]+)"\s+file=)re");
  int decoded = 0;
  for (const auto& file :
       std::filesystem::recursive_directory_iterator(Installed(L"").GetString())) {
    if (file.path().extension() != L".xml") continue;
    const CString path = file.path().c_str();
    const std::optional<std::string> bytes = ReadWholeFile(path);
    const std::wstring text = bytes ? FromUtf8(*bytes).GetString() : L"";
    const auto first = std::wsregex_iterator(text.begin(), text.end(), image);
    if (first == std::wsregex_iterator()) continue;
    const CComPtr<IplexaResource> resource = LoadPlexaResource(path);
    for (auto match = first; match != std::wsregex_iterator(); ++match) {
      if (GetResourceImage(match->str(1).c_str(), resource)) ++decoded;
    }
  }
  return decoded;
}

// The system's own cursors that the run reaches and the sign-in does not: the pointer over a link
// or a button of ours, and the one of waiting, which the system's pickers show. The system makes
// each, as three bitmaps under Wine, at its first load in the process and keeps it to the end, as
// the engine keeps the pictures above, so one that the run reached first after the warm-up would
// count as growth. The arrow and the edits' beam are loaded before the sign-in.
void LoadSystemCursors() {
  for (const wchar_t* cursor : {IDC_HAND, IDC_WAIT})
    LoadCursorW(nullptr, cursor);
}

// What stays held once the warm-up is over: the least at any look of a stretch, since what is
// open at one moment comes and goes.
class Levels {
 public:
  static constexpr int kStretches = 3;

  void Look(int stretch, int step, const Stock& now) {
    std::optional<Stock>& least = m_least[stretch];
    // What the heap and the GDI hold at their lowest in each stretch: the difference is what leaks.
    if (!least || now.heapBytes < least->heapBytes)
      m_blocksAtLeast[stretch] = CountHeapBlocksBySize();
    if (!least || now.gdiObjects < least->gdiObjects)
      m_gdiObjectsAtLeast[stretch] = CountGdiObjectsByKind();
    m_gdiObjectsSeen.emplace_back(step, now.gdiObjects);
    least = !least ? now
                   : Stock{std::min(least->handles, now.handles),
                           std::min(least->gdiObjects, now.gdiObjects),
                           std::min(least->heapBytes, now.heapBytes),
                           std::min(least->processHeapBytes, now.processHeapBytes),
                           std::min(least->workingSetBytes, now.workingSetBytes),
                           std::min(least->pickerKeys, now.pickerKeys),
                           std::min(least->whiteListedFiles, now.whiteListedFiles)};
  }

  bool IsComplete() const {
    return std::ranges::all_of(m_least, [](const auto& least) { return least.has_value(); });
  }
  const Stock& Least(int stretch) const { return *m_least[stretch]; }

  // The heap's blocks that the last stretch held more of at its lowest than the first did.
  std::string DescribeHeapGrowth() const {
    return DescribeGrowth(m_blocksAtLeast.front(), m_blocksAtLeast.back());
  }

  // The GDI objects that the last stretch held more of at its lowest than the one before it did,
  // and the looks between which the count last rose to that lowest: the steps that made them.
  std::string DescribeGdiGrowth() const {
    const int least = Least(kStretches - 1).gdiObjects;
    const auto below = std::find_if(m_gdiObjectsSeen.crbegin(), m_gdiObjectsSeen.crend(),
                                    [&](const auto& seen) { return seen.second < least; });
    std::string text =
        DescribeGrowth(m_gdiObjectsAtLeast[kStretches - 2], m_gdiObjectsAtLeast.back());
    if (below != m_gdiObjectsSeen.crend() && below != m_gdiObjectsSeen.crbegin())
      text += "; the count rose to " + std::to_string(least) + " or more after step " +
              std::to_string(below->first) + " and was there at step " +
              std::to_string(std::prev(below)->first) + ", and stayed";
    return text;
  }

 private:
  std::array<std::optional<Stock>, kStretches> m_least;
  std::array<BlockCensus, kStretches> m_blocksAtLeast;
  std::array<Holdings, kStretches> m_gdiObjectsAtLeast;
  std::vector<std::pair<int, int>> m_gdiObjectsSeen;  // Step, count.
};

// Levelling off: the last stretch adds at most half of what the one before it did, and a little.
// A steady leak adds as much in each, however small the slack.
template <class T>
void ExpectLevelsOff(const Levels& levels, T Stock::*field, T slack, const char* what) {
  const T first = levels.Least(0).*field, middle = levels.Least(1).*field,
          last = levels.Least(2).*field;
  const T earlier = middle > first ? middle - first : 0;
  EXPECT_LE(last, middle + slack + earlier / 2)
      << what << " grow: the least of each stretch after the warm-up was " << first << ", "
      << middle << " and " << last;
}

void Soak(int steps, StepLog& log, Watchdog& watchdog) {
  constexpr int kStepsBetweenLooks = 100;
  constexpr int kLeastStepsToJudge = 6000;
  const int warmUp = steps / 4;
  const int seed = log.GetSeed();
  const Lifetime lifetime;
  watchdog.Begin("the warm-up", kWarmUpPatienceMs);
  const DWORD warmUpStart = GetTickCount();
  const int images = SendToUiThread(lifetime, DecodeEveryImage);
  LoadSystemCursors();
  const DWORD warmUpMs = GetTickCount() - warmUpStart;
  EXPECT_GT(images, 0) << "no image of the skin was decoded";
  watchdog.Begin("a step", Watchdog::kStepPatienceMs);
  Monkey monkey(seed, log);
  Levels levels;
  const DWORD start = GetTickCount();
  const Stock first = TakeStock();
  Stock latest = first;
  Holdings handlesAfterWarmUp;
  bool ownerWasInFront = false;  // Reported once.
  for (int step = 0; step < steps; ++step) {
    ASSERT_TRUE(monkey.Step(step))
        << "ended or hung at step " << step << ", " << log.Describe() << DescribeScene();
    watchdog.Beat();
    // After every step: a block written to after it was freed shows only while the heap still
    // keeps it aside, which lasts a thousand frees or so.
    std::string written;
    ASSERT_EQ(CheckHeap(written), _HEAPOK) << "the heap is damaged, " << log.Describe() << written;
    ASSERT_TRUE(CheckSystemHeap(written))
        << "the system heap is damaged, " << log.Describe() << written;
    // Judged in a long run only, as the levels are: a message box or a library dialog can still
    // end up behind the window that it disabled, now and then, which a short run would make a
    // flaky test of.
    if (steps >= kLeastStepsToJudge && !ownerWasInFront && FindDisabledOwnerInFront()) {
      ownerWasInFront = true;
      ADD_FAILURE() << "a disabled window stays in front of the dialog that it waits for, which "
                       "nobody can click then, after step "
                    << step << ", " << log.Describe() << DescribeScene();
    }
    if (step % kStepsBetweenLooks != 0) continue;
    latest = TakeStock();
    if (step >= warmUp && handlesAfterWarmUp.empty()) handlesAfterWarmUp = CountHandlesByKind();
    if (step >= warmUp)
      levels.Look((step - warmUp) * Levels::kStretches / (steps - warmUp), step, latest);
  }

  std::string report =
      "\n" + std::to_string(steps) + " steps with the seed " + std::to_string(seed) + " in " +
      std::to_string((GetTickCount() - start) / 1000) + " s, with " + std::to_string(images) +
      " images of the skin decoded first in " + std::to_string(warmUpMs) +
      " ms; the check of the system heap looked again " +
      std::to_string(CountSystemHeapLooksAgain()) + " times for a fill under way\n";
  report += "at the start:   " + Describe(first) + "\n";
  for (int stretch = 0; stretch < Levels::kStretches && levels.IsComplete(); ++stretch)
    report += "least, part " + std::to_string(stretch + 1) + ": " +
              Describe(levels.Least(stretch)) + "\n";
  report += "at the end:     " + Describe(latest) + "\n";
  report += "handles held at the end and not after the warm-up: " +
            DescribeGrowth(handlesAfterWarmUp, CountHandlesByKind()) + "\n";
  if (levels.IsComplete())
    report += "heap blocks held at the last stretch's lowest and not at the first's: " +
              levels.DescribeHeapGrowth() + "\n" +
              "GDI objects held at the last stretch's lowest and not at the one before it's: " +
              levels.DescribeGdiGrowth() + "\n";
  report += "large heap blocks held at the end:\n" + DescribeLargeHeapBlocks();
  report += std::to_string(monkey.signIns) + " sign-ins, " + std::to_string(monkey.idleLocks) +
            " idle locks out of " + std::to_string(monkey.idleLockTries) + " tries\n";
  for (const auto& [title, uses] : monkey.windowsUsed)
    report += "used " + std::to_string(uses) + " times: " + ToUtf8(title) + "\n";
  for (const auto& [id, clicks] : monkey.mainElementsClicked)
    report += "clicked " + std::to_string(clicks) + " times: main window element " +
              std::to_string(id) + "\n";
  Print(report);

  EXPECT_EQ(g_faults, 0);
  EXPECT_GT(monkey.windowsUsed.size(), 2U);
  if (steps < kLeastStepsToJudge) return;
  // A long run reaches every page, and the lock.
  for (const int tab : kMainTabs)
    EXPECT_TRUE(monkey.mainElementsClicked.contains(tab)) << "never opened the tab " << tab;
  EXPECT_GT(monkey.idleLocks, 0);
  ASSERT_TRUE(levels.IsComplete());
  ExpectLevelsOff(levels, &Stock::handles, 10, "handles");
  ExpectLevelsOff(levels, &Stock::gdiObjects, 10, "GDI objects");
  ExpectLevelsOff(levels, &Stock::heapBytes, size_t{128 * 1024}, "the heap's bytes");
  ExpectLevelsOff(levels, &Stock::processHeapBytes, size_t{128 * 1024}, "the system heap's bytes");
}

TEST(Soak, NeitherCrashesNorHangsNorGrows) {
  // MARVOLT_SOAK_BLOCK_BYTES names one more size to follow, one that a run found growing.
  RecordLargeHeapBlocks(64 * 1024, GetOption(L"MARVOLT_SOAK_BLOCK_BYTES", 0));
  ServiceCtl(L"sample");
  FillLibrary(700);
  AddAccount(kAccount, kEveryRole);
  ServiceCtl(L"set idle-lock-minutes 1");
  // Every tab and tile, the antivirus page's among them.
  WriteTestFile(Installed(L"ZizAvazoz\\Modularize\\module_config.ini"),
                "[module_state]\nvorsk_usb_base=1\ncollector_explorer_op=1\nnetwork_audit=1\n"
                "security_reinforcement=1\nZirodor_uvoved=1\nbrov_av=1\nengine_av=1\n"
                "engine_bd_ics=1\nleakfix=1\n[leaklib]\nver=2.4.1\n");
  WriteTestFile(kEmptyFile, "");
  WriteTestFile(kSomeFile, "MZ soak");
  // Full scans stay short and find the same files each time, not the output of the programs that
  // the monkey starts. Links open no browser.
  ServiceCtl(L"whitelist except C:\\windows C:\\work");
  for (const wchar_t* scheme : {L"http", L"https"})
    SHDeleteKeyW(HKEY_CLASSES_ROOT, scheme);

  const DWORD uiThreadId = GetCurrentThreadId();
  StepLog log(GetOption(L"MARVOLT_SOAK_SEED", 1));
  g_pStepLog = &log;
  const PVOID faultHandler = AddVectoredExceptionHandler(TRUE, NoteFault);
  const UniqueHandle monkey = StartThread([&] {
    const DWORD process = GetCurrentProcessId();
    Watchdog watchdog(log, uiThreadId);
    const ScopeExit end([&] {
      for (const HWND window : ListWindowsOf(process))
        PostMessageW(window, GetTrayExitMessage(), 0, 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return FindFrontWindow(process); }));
    EnterCredentials(FindFrontWindow(process), kAccount, GetAdminPassword());
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowVisible(FindWindowOfProcess(kMainWindowClass, process)); }));
    Soak(GetOption(L"MARVOLT_SOAK_STEPS", 600), log, watchdog);
  });
  EXPECT_EQ(RunApplication(GetModuleHandleW(nullptr), L"", SW_SHOW), 1);
  // The interface's last act is a filter that would end this process quietly on a crash.
  SetUnhandledExceptionFilter(nullptr);
  WaitForSingleObject(monkey.get(), INFINITE);
  RemoveVectoredExceptionHandler(faultHandler);
  g_pStepLog = nullptr;
}

}  // namespace
