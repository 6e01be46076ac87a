// The names by which the client's components find the installation and each other.
#pragma once

// Keys under HKEY_LOCAL_MACHINE.
constexpr wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr wchar_t kProductKey[] = L"SOFTWARE\\RazIdor\\OrvEnt";

// The "Path" value of this App Paths entry is the installation folder.
constexpr wchar_t kClientAppPathsEntry[] = L"Razidor.exe";

constexpr wchar_t kProductTitle[] = L"CorvaneTolvane工业主机安全防护系统";

// Exists while the interface runs. The slashes are part of the name, not a namespace.
constexpr wchar_t kSingleInstanceMutex[] = L"Global//ZelmMarvoltUIMutex";
constexpr wchar_t kMainWindowClass[] = L"MarvoltWndClass";
