// What the stand-ins share: their exports, the installation and the services' events.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

// Empty when the client is not installed.
CString GetInstalledPath(const wchar_t* relative);

// Sets an event that the interface may be waiting for. Nothing happens when nobody is.
void SignalEvent(const wchar_t* name);

// Copies all of the text and its terminator into a caller's buffer, or nothing.
bool CopyToBuffer(const CString& text, wchar_t* buffer, int size);
