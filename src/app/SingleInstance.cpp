#include "app/SingleInstance.h"

#include "app/CommandLine.h"
#include "sdk/Installation.h"
#include "ui/AwaitedDialog.h"

namespace {

constexpr UINT kHungDialogMs = 10000;

// Never closed: its name is what marks this process as the running one.
HANDLE g_hInstanceMutex = nullptr;

}  // namespace

BOOL ForwardToRunningInstance() {
  g_hInstanceMutex = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
  if (!g_hInstanceMutex || GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;

  const HWND window = FindWindowW(kMainWindowClass, nullptr);
  if (!window) return TRUE;

  // While the main window waits for a dialog, the dialog comes forward in its place: the main
  // window raised itself would cover it. Nothing here waits for the first process, which may be
  // busy or hung: showing another process's window synchronously waits for its thread.
  const CString commandLine = GetCommandLineW();
  if (IsIconic(window)) {
    ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(GetWindowInUse(window));
  }
  if (ShouldShowRunningWindow(commandLine)) {
    ShowWindowAsync(window, SW_SHOW);
    SetForegroundWindow(GetWindowInUse(window));
  }
  if (const auto command = ChooseForwardedCommand(commandLine)) {
    PostMessageW(window, command->message, command->wParam, 0);
  }
  return TRUE;
}

bool ActivateRunningDialog(const wchar_t* name, UINT message) {
  const HWND dialog = FindWindowW(nullptr, CString(kProductTitle) + L"——" + name);
  if (!dialog) return false;

  if (IsIconic(dialog)) ShowWindowAsync(dialog, SW_RESTORE);
  SendMessageTimeoutW(dialog, message, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kHungDialogMs,
                      nullptr);
  SetForegroundWindow(dialog);
  return true;
}
