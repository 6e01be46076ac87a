/*
 * Relays the services' named events to the main window as posted messages and notes keyboard and
 * mouse activity. InitForNoOperation opens the events, starts a thread that waits for them and
 * then hooks the input of the thread that called it. The hook procedures signal
 * g_hUserActivityEvent, a borrowed handle to one of the events the watch thread waits for.
 * StopWatchThread ends the thread, then clears that global before the events are let go.
 */
#include "mainwnd/ServiceWatcher.h"

#include <ctime>

#include "host/Messages.h"
#include "host/log/MyLog.h"
#include "host/system/Process.h"
#include "platform/window/SecurityAttributes.h"
#include "platform/window/Thread.h"
#include "sdk/HostSetting.h"
#include "ui/MainWindow.h"

int64_t g_tLastMouseMove = 0;
HANDLE g_hUserActivityEvent = nullptr;

namespace {

// Five minutes. When it runs out, the watch thread simply waits again.
constexpr DWORD kWaitMs = 300000;
constexpr DWORD kStopWaitMs = 2000;

// Everything for the system and administrators; waiting and signalling for interactive users.
constexpr wchar_t kEventAccess[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100002;;;IU)";

// Asks only for the right to wait. An event created here resets itself after one wait, so one
// signal gives one message.
bool OpenServiceEvent(UniqueHandle& event, const wchar_t* name, const wchar_t* nameInLog) {
  // CreateEventW asks for all rights to one that exists, which an interactive user does not have.
  event.reset(OpenEventW(SYNCHRONIZE, FALSE, name));
  SecurityAttributes security(kEventAccess);
  if (!event) event.reset(CreateEventW(security.Get(), FALSE, FALSE, name));
  if (!event) LogTrace(L"create %s event failed, error code: %d...", nameInLog, GetLastError());
  return event != nullptr;
}

void SignalUserActivity() {
  if (g_hUserActivityEvent) SetEvent(g_hUserActivityEvent);
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  SignalUserActivity();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM lParam) {
  SignalUserActivity();
  // Only movement restarts the idle time, over the client area or the window's frame; clicks and
  // keys just signal the event.
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) ResetIdleTime();
  return CallNextHookEx(nullptr, code, message, lParam);
}

void LogHookFailure(const wchar_t* format) {
  // Read before anything else, since a later call could overwrite the error.
  const DWORD error = GetLastError();
  LogTrace(format, error, HandleToLong(GetModuleHandleW(nullptr)));
}

}  // namespace

void ResetIdleTime() {
  g_tLastMouseMove = _time64(nullptr);
}

// Call it on the UI thread, because InstallHooks hooks the calling thread. Under the SYSTEM
// account nothing is started, and g_hUserActivityEvent stays as it was.
void ServiceWatcher::InitForNoOperation(HWND window) {
  if (GetTokenUserName(GetCurrentProcess()).CompareNoCase(L"SYSTEM") == 0) {
    LogTrace(
        L"CMainDlg::InitForNoOperation(), current process user is System, do not listen event for "
        L"Mouse and Update work Mode ......");
    return;
  }
  m_events = CreateEvents();
  if (!m_events) return;

  g_hUserActivityEvent = m_events->activity.get();
  m_hThread = StartThread([events = m_events, window] { WatchEvents(*events, window); });
  if (m_hThread) InstallHooks();
}

// Calling it again, or without a started thread, does no harm, as the destructor relies on. If the
// thread has not ended after two seconds, the wait is given up and the thread ends by itself
// later.
void ServiceWatcher::StopWatchThread() {
  if (m_hThread) {
    SetEvent(m_events->stop.get());
    WaitForSingleObject(m_hThread.get(), kStopWaitMs);
    m_hThread.reset();
  }
  // Cleared before the events are released, so that the hook procedures never signal a closed
  // handle.
  g_hUserActivityEvent = nullptr;
  m_hKbHook.reset();
  m_hMsHook.reset();
  m_events.reset();
}

std::shared_ptr<ServiceWatcher::Events> ServiceWatcher::CreateEvents() {
  auto events = std::make_shared<Events>();
  if (!OpenServiceEvent(events->m_hEventUpdateWorkModeAuth, kWorkModeChangedEvent,
                        L"m_hEventUpdateWorkModeAuth") ||
      !OpenServiceEvent(events->m_hEventUpdateWhiteCount, kWhiteCountChangedEvent,
                        L"m_hEventUpdateWhiteCount") ||
      !OpenServiceEvent(events->m_hUpdateUserEvent, kUsersChangedEvent, L"m_hUpdateUserEvent")) {
    return nullptr;
  }
  events->activity = CreateAutoResetEvent();
  events->stop = CreateAutoResetEvent();
  return events->activity && events->stop ? events : nullptr;
}

// On the watch thread.
void ServiceWatcher::WatchEvents(const Events& events, HWND window) {
  // The values must follow the order of `handles`, since the wait returns an index: the users'
  // event is at index 3, which is kUsers. With several signalled the lowest index wins, so stop
  // comes first.
  enum : DWORD { kStop = WAIT_OBJECT_0, kActivity, kWorkMode, kUsers, kWhiteCount };
  const HANDLE handles[] = {events.stop.get(), events.activity.get(),
                            events.m_hEventUpdateWorkModeAuth.get(),
                            events.m_hUpdateUserEvent.get(), events.m_hEventUpdateWhiteCount.get()};
  const auto relay = [window](const wchar_t* event, UINT message) {
    LogTrace(L"event %s occured ....", event);
    // Posted, not sent: a send would hang while the UI thread waits in StopWatchThread.
    PostMessageW(window, message, 0, 0);
  };

  for (;;) {
    switch (WaitForMultipleObjects(std::size(handles), handles, FALSE, kWaitMs)) {
      case kWorkMode:
        relay(L"UpdateWorkMode", UM_WORK_MODE_CHANGED);
        break;
      case kUsers:
        relay(L"UpdateUserEvent", UM_USER_CHANGED);
        break;
      case kWhiteCount:
        relay(L"UpdateWhiteCount", UM_WHITELIST_COUNT_CHANGED);
        break;
      case kActivity:
      case WAIT_TIMEOUT:
        break;
      // Stop ends here, and so does a failed wait, which would otherwise repeat without pause.
      default:
        return;
    }
  }
}

void ServiceWatcher::InstallHooks() {
  // No module is given because the hook covers one thread of this process and its procedure lives
  // here too.
  m_hKbHook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId()));
  if (!m_hKbHook)
    return LogHookFailure(L"hook  WH_KEYBOARD_LL failed. error code: %d, GetModuleHandle() = %d");

  m_hMsHook.reset(SetWindowsHookExW(WH_MOUSE, MouseHookProc, nullptr, GetCurrentThreadId()));
  if (!m_hMsHook) LogHookFailure(L"in init() g_hMsHook is NULL.err: %d. GetModuleHandle()=%d");
}
