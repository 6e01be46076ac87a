// Who may do what at the console. Every action that changes or shows the client's data asks this
// when it runs, not only when its button was enabled: the role can be taken away, and the window
// locked, while the button stays on the screen, and a button's click can come from any program.
#pragma once

#include <windows.h>

#include <optional>

// What an action needs of the person at the console, besides an unlocked window.
enum class Right {
  kSignedIn,    // Somebody: to look at the library and the logs, and to open the settings.
  kProtection,  // An account with the role to scan and to set the work mode.
  kWhiteList,   // The role to change the white-list library, or a one-time password.
  kAlarms,      // The role to act on white-list alarms, or a one-time password.
  kDevices,     // An account with the role to allow devices.
};

// The console as an action finds it.
struct Console {
  bool locked = true;
  std::optional<DWORD> role;  // The signed-in account's role bits; none without an account.
  bool otp = false;           // Signed in by a one-time password, with no account.
};

bool IsAllowed(Right right, const Console& console);

// Who is signed in now, with the lock as the caller's main window has it. UI thread.
Console GetConsole(bool locked);
