// The main window as its pages, views and dialogs see it. UI thread.
#pragma once

#include "host/Rights.h"
#include "platform/window/ComPtr.h"
#include "sdk/ScanTaskShare.h"
#include "sdk/plexa/Engine.h"

// Posted by the white-list page while IsTrayProgress: wParam is the percent, lParam the file count.
constexpr UINT UM_SCAN_PROGRESS = 1029;
// Posted by the white-list page while IsTrayShown: wParam is one of the two values below.
constexpr UINT UM_SCAN_CANCELLED = 1030;
constexpr WPARAM kScanStopped = 0;
constexpr WPARAM kScanCompleted = 1;
// Posted when the services have changed the work mode, and the accounts.
constexpr UINT UM_WORK_MODE_CHANGED = 6030;
constexpr UINT UM_USER_CHANGED = 6031;
// Sent by the vulnerability-log feed: wParam is 0 for a request's answer, 1 for a changed file.
constexpr UINT UM_LEAK_LOG_CHANGED = 6032;

// Sent to the child windows at a forced exit; they go at once, whatever they are doing.
constexpr UINT UM_CLOSE_CHILD = 1036;
// The lParam of the WM_CLOSE that the child windows get when the main window locks.
constexpr LPARAM CLOSE_FOR_LOCK = 10101;

// Sent to every window that the main window owns, when it locks and when it closes.
UINT GetLoginTimeoutMessage();

struct IMainWindow {
  virtual HWND GetHwnd() const = 0;

  // A dialog is listed while its window exists, so that the lock and the exit can close it.
  // Removal brings the main window to the top.
  virtual void AddChildWnd(HWND window) = 0;
  virtual void RemoveChildWnd(HWND window) = 0;

  // While this holds nobody is signed in, and nothing may be shown or changed for a user.
  virtual bool IsLockOverlayVisible() const = 0;
  // True in a process that only runs a console task: nobody is signed in, or being asked to.
  virtual bool CanQuitProcess() const = 0;

  // Whether the white-list page's own scan runs. It holds off the idle lock.
  virtual bool IsScanning() const = 0;
  virtual void SetScanning(bool scanning) = 0;
  // Whether the notification area wants to hear of the scan's end, and of its progress.
  virtual bool IsTrayShown() const = 0;
  virtual bool IsTrayProgress() const = 0;

  // The looks of the chosen work mode (green) and of the others (grey); null without a theme.
  virtual CComPtr<plexasUI::IplexaTheme> GetCheckedStyle() const = 0;
  virtual CComPtr<plexasUI::IplexaTheme> GetUncheckedStyle() const = 0;

  // True, after telling the user, while a scan runs that the console ordered.
  virtual bool WarnIfServerScanning() = 0;

  // Use ScanTaskLock rather than these three.
  virtual bool LockSharedFileMap() = 0;
  virtual void UnlockSharedFileMap() = 0;
  virtual ScanningTaskShare* GetScanningInfo() = 0;

 protected:
  ~IMainWindow() = default;
};

// Whether an action that needs the right may run now, for whoever is signed in: asked when it
// runs, and again after any modal loop on its way.
inline bool MayAct(const IMainWindow& window, Right right) {
  return IsAllowed(right, GetConsole(window.IsLockOverlayVisible()));
}

// Whether a user is at the console: somebody is signed in, and the main window, while there is
// one, is not locked. What the main window opens for a user is shown, and takes input, only
// while this holds: another program can show any window of ours and post it anything. UI thread.
bool IsConsoleOpen();

// The main window names itself from its creation to its end.
void SetConsoleWindow(const IMainWindow* window);

// At WM_WINDOWPOSCHANGING and WM_STYLECHANGING of a window that may not come onto the screen now:
// takes the showing out of the change. Another program can show the window either way, or set
// its style bit.
void KeepOffTheScreen(UINT message, WPARAM wParam, LPARAM lParam);

// Holds the mutex of the scan-task share; false when it could not be had.
class ScanTaskLock {
 public:
  explicit ScanTaskLock(IMainWindow& window)
      : m_window(window), m_locked(window.LockSharedFileMap()) {}
  ScanTaskLock(const ScanTaskLock&) = delete;
  ScanTaskLock& operator=(const ScanTaskLock&) = delete;
  ~ScanTaskLock() {
    if (m_locked) m_window.UnlockSharedFileMap();
  }

  explicit operator bool() const { return m_locked; }

  // Null without the mutex or without the block.
  ScanningTaskShare* GetShare() const { return m_locked ? m_window.GetScanningInfo() : nullptr; }

 private:
  IMainWindow& m_window;
  const bool m_locked;
};

// The update dialog's window, which it publishes here; null until then.
extern HWND g_hUpdateDlgWnd;

// Ends a program that has nothing left on the screen: TRUE when neither the main window nor the
// update dialog is visible, and the main window has been asked to close.
BOOL CloseMainIfNoWindowVisible();
