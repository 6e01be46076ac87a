// The family's tray and settings programs. Both are verified before they are started.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

// The command with which start-up greets a running tray.
constexpr WPARAM kTrayCommandStarted = 0xFFFFFFFF;

// Starts the tray, or hands a running one the command. A hidden start leaves it alone.
void EnsureFamilyTray(WPARAM command, const CString& commandLine = GetCommandLineW());

BOOL IsTrayWindowPresent();
void PostTrayCommand(WPARAM command);

// FALSE without the tray's window.
BOOL PostToTray(UINT message, WPARAM wParam, LPARAM lParam);

// The registered message with which the tray closes every window of ours.
UINT GetTrayExitMessage();

constexpr int kGeneralSettingsPanel = 22001;

CString GetSettingProgramPath();
BOOL StartSettingProgram(const CString& parameters);
BOOL OpenSettingPanel(int panel);
