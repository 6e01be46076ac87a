// Getting administrator rights at start-up, before the log is open.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

// The result of ElevateViaOrvUtil when the library cannot be loaded.
constexpr int kElevationLibraryMissing = -100;

// Asks OrvUtil.dll to start the launcher elevated, and returns its answer.
int ElevateViaOrvUtil(DWORD* out);

class CElevate {
 public:
  // TRUE: go on in this process. FALSE: an elevated copy was started, or the user declined it.
  static BOOL EnsureElevated();

  // FALSE when the token cannot be read.
  static BOOL IsElevated(BOOL* elevated);

  static BOOL IsVistaOrLater();
  static BOOL RelaunchElevated();

  // The parameters of the elevated copy: the whole command line, program included, and the marker.
  static CString AddRelaunchMarker(const CString& commandLine);

  // The reverse: the switches that the first process was given. Other lines stay as they are.
  static CString GetOriginalSwitches(const CString& parameters);
};
