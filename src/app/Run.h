#pragma once

#include <windows.h>

// Does what the command line (without the program) asks for, on the UI thread. Returns 1 after the
// main window ran and 0 in every other case.
int Run(const wchar_t* commandLine, int showState);

// Loads the host settings and creates the shared block, naming nobody. Without the library the
// interface runs without the block; FALSE only when the block itself cannot be made.
BOOL OpenRudozoSharedMemory();
