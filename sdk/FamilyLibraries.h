// The small libraries and programs that all products of the family share.
#pragma once

#include "sdk/Sdk.h"

// OrvBase.dll and OrvUtil.dll publish their functions by position.
struct OrvExportTable {
  static constexpr DWORD kCapacity = 256;

  DWORD count = kCapacity;  // The capacity before "InitLibs", the entries filled after it.
  void (*entries[kCapacity])() = {};
};

// Export "InitLibs"; 0 is success.
using InitLibsFn = int(OrvExportTable* table);

// OrvUtil.dll: nonzero when it started the program.
constexpr UINT kUtilRunElevated = 1;
using RunElevatedFn = int(const wchar_t* program, const wchar_t* parameters, DWORD waitMs);

// OrvUtil.dll: one of the results below; any other means "go on in this process".
constexpr UINT kUtilRunElevatedEx = 6;
using RunElevatedExFn = int(const wchar_t* program, const wchar_t* parameters, DWORD waitMs,
                            DWORD mode, DWORD* out);
constexpr int kElevationStarted = 1;
constexpr int kElevationHandedOver = 2;
constexpr int kElevationNotOffered = -2;

// CrashReport.dll, exports "Initialize" and "OnExiting". The path is the library's own.
using CrashReportFn = void(const wchar_t* path);

// Drevlin.dll, export "IsProcessProtect".
using IsProcessProtectFn = void(DWORD* isProtected, DWORD processId, DWORD* state, DWORD reserved);

// Dizezidivur.dll: each of its questions about the game mode and the 3G mode.
using UpdateModeFn = BOOL();

// OrvTray.exe: its hidden window takes UM_TRAY_COMMAND with the command in wParam and the tag in
// lParam, and sends the registered exit message to the windows that are to close.
constexpr wchar_t kTrayWindowClass[] = L"ZelmSertisClass";
constexpr wchar_t kTrayExitMessage[] = L"OrvTray_Exit";
constexpr UINT UM_TRAY_COMMAND = 1046;
constexpr LPARAM TRAY_SENDER_TAG = 0x4D52564C;

// RarEdavireZadode.exe, the settings program: "/panel=%d" opens a panel and "/quit" closes it.
constexpr wchar_t kSettingWindowClass[] = L"ZelmFWMainClass";
