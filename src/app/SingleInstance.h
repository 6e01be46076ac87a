// Handing a request to the process that is already running.
#pragma once

#include <windows.h>

// FALSE when this process is the first; it then stays so until it ends. TRUE when another is,
// whether or not that has a main window to take the command.
BOOL ForwardToRunningInstance();

// Finds the open stand-alone dialog of that name, sends it the message and brings it to the front.
// False when none is open.
bool ActivateRunningDialog(const wchar_t* name, UINT message);
