#pragma once

#include <windows.h>

// Sets the process up, runs the interface on the calling thread and shuts down. Returns the exit
// code: 1 after the main window ran. Every failure before that is a silent 0.
int RunApplication(HINSTANCE instance, const wchar_t* commandLine, int showState);

// Writes the default backup settings unless the file exists; TRUE when it did.
BOOL WriteDefaultBackupSettings();
