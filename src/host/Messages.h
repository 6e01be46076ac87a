// The private messages that a second process hands to the windows of a running one.
#pragma once

#include <windows.h>

// Posted to the main window. Those for a console task carry its id in wParam.
constexpr UINT UM_OPEN_WHITELIST_MANAGE = 1028;
constexpr UINT UM_OPEN_MAIN_PANEL = 6024;
constexpr UINT UM_OPEN_SETTING = 6025;
constexpr UINT UM_SCAN_TASK = 6026;
constexpr UINT UM_WHITELIST_COUNT_CHANGED = 6027;
constexpr UINT UM_CANCEL_SCAN_TASK = 6028;
constexpr UINT UM_SHOW_MAIN = 6029;
constexpr UINT UM_VIRUS_SCAN_TASK = 6034;
constexpr UINT UM_CANCEL_VIRUS_SCAN_TASK = 6035;

// Sent to an open stand-alone dialog.
constexpr UINT UM_SHOW_ABOUT = 0x7400;
constexpr UINT UM_REFRESH_OTP = 0x7403;
constexpr UINT UM_SHOW_IMPORT_CONFIG = 0x7404;
