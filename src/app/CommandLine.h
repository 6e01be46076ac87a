// What a command line asks for. Plain decisions; Run acts on them.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/window/String.h"

enum class StartMode {
  kAbout,  // These three are stand-alone dialogs, which need no sign-in and no single instance.
  kOtp,
  kImportConfig,
  kOnlyForward,  // Nothing to do unless an interface is running.
  kWhiteListManager,
  kSettings,
  kHiddenTask,
  kMainWindow,
};

// `switches` is the command line without the program.
StartMode ChooseStartMode(const CString& switches);

struct ForwardedCommand {
  UINT message;
  WPARAM wParam;
};

// What a second process posts to the running main window; nothing for a virus task without an id.
std::optional<ForwardedCommand> ChooseForwardedCommand(const CString& commandLine);

// Whether a second process also brings the running window to the front.
bool ShouldShowRunningWindow(const CString& commandLine);
