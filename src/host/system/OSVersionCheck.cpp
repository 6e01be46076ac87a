#include "host/system/OSVersionCheck.h"

#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "host/Paths.h"
#include "host/log/MyLog.h"

namespace {

struct NtVersion {
  DWORD major;
  DWORD minor;
  OsClass workstation;
  OsClass server;
};

constexpr NtVersion kNtVersions[] = {
    {5, 0, kOsWindows2000, kOsWindows2000}, {5, 1, kOsWindowsXp, kOsWindowsXp},
    {5, 2, kOsServer2003, kOsServer2003},   {6, 0, kOsVista, kOsServer2008},
    {6, 1, kOsWindows7, kOsServer2008R2},   {6, 2, kOsWindows8, kOsServer2012},
    {6, 3, kOsWindows81, kOsServer2012R2},
};

constexpr std::pair<DWORD, OsClass> kWindows10Builds[] = {
    {10240, kOsWindows10Build10240}, {10586, kOsWindows10Build10586},
    {14393, kOsWindows10Build14393}, {15063, kOsWindows10Build15063},
    {16299, kOsWindows10Build16299},
};

constexpr const wchar_t* kModulesNotOnOldServers[] = {L"collector_explorer_op", L"network_audit",
                                                      L"Zirodor_uvoved", L"security_reinforcement"};

OsClass ClassifyNt(DWORD major, DWORD minor, bool workstation) {
  if (major < 5) return kOsNt4;
  for (const NtVersion& known : kNtVersions) {
    if (known.major == major && known.minor == minor) {
      return workstation ? known.workstation : known.server;
    }
  }
  return kOsUnknown;
}

DWORD Rank(const OSVERSIONINFOEXW& version) {
  return version.dwMajorVersion * 10 + version.dwMinorVersion;
}

}  // namespace

COSVersionCheck* COSVersionCheck::GetInstance() {
  static COSVersionCheck instance;
  return &instance;
}

OsClass COSVersionCheck::Classify() const {
  const DWORD major = m_osvi.dwMajorVersion;
  const DWORD minor = m_osvi.dwMinorVersion;
  const bool workstation = m_osvi.wProductType == VER_NT_WORKSTATION;

  switch (m_osvi.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return kOsWin32s;
    case VER_PLATFORM_WIN32_WINDOWS:
      if (major == 4 && (minor == 0 || minor == 10)) return kOsWindows9x;
      if (major == 4 && minor == 90) return kOsWindowsMe;
      return major == 6 && minor > 2 ? kOsUnknown : ClassifyNt(major, minor, true);
    case VER_PLATFORM_WIN32_NT:
      for (const auto& [build, system] : kWindows10Builds) {
        if (major == 10 && minor == 0 && workstation && build == m_osvi.dwBuildNumber)
          return system;
      }
      return ClassifyNt(major, minor, workstation);
    default:
      return kOsUnknown;
  }
}

BOOL COSVersionCheck::Init(OSVERSIONINFOEXW* info) {
  *info = {};
  info->dwOSVersionInfoSize = sizeof *info;
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(info));
  if (info->dwMajorVersion == 5 && IsWow64()) return TRUE;

  OSVERSIONINFOEXW kernel;
  if (GetKernelVersion(&kernel) && Rank(kernel) > Rank(*info)) *info = kernel;

  wchar_t path[MAX_PATH] = {};
  VS_FIXEDFILEINFO file;
  if (SUCCEEDED(GetKernelFilePath(path)) && GetFileFixedInfo(path, &file)) {
    OSVERSIONINFOEXW fromFile = *info;
    fromFile.dwMajorVersion = HIWORD(file.dwProductVersionMS);
    fromFile.dwMinorVersion = LOWORD(file.dwProductVersionMS);
    fromFile.dwBuildNumber = HIWORD(file.dwProductVersionLS);
    if (Rank(fromFile) > Rank(*info)) *info = fromFile;
  }
  return TRUE;
}

BOOL COSVersionCheck::IsWow64() {
  auto* isWow64Process =
      GetExport<BOOL WINAPI(HANDLE, BOOL*)>(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process");
  BOOL wow64 = FALSE;
  return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

BOOL COSVersionCheck::GetKernelVersion(OSVERSIONINFOEXW* info) {
  auto* rtlGetVersion =
      GetExport<LONG WINAPI(OSVERSIONINFOEXW*)>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
  *info = {};
  info->dwOSVersionInfoSize = sizeof *info;
  return rtlGetVersion && rtlGetVersion(info) == 0;
}

HRESULT COSVersionCheck::GetKernelFilePath(wchar_t* out) {
  const UINT length = GetSystemWindowsDirectoryW(out, MAX_PATH);
  const wchar_t* kernel = IsWow64() ? L"SysNative\\ntoskrnl.exe" : L"System32\\ntoskrnl.exe";
  return length > 0 && length < MAX_PATH && PathAppendW(out, kernel) ? S_OK : E_FAIL;
}

// Reads the resource itself: the system's version functions lie to a program as GetVersionEx does.
BOOL COSVersionCheck::GetFileFixedInfo(const wchar_t* path, VS_FIXEDFILEINFO* out) {
  const UniqueModule file(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  const HRSRC resource =
      file ? FindResourceW(file.get(), MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION) : nullptr;
  if (!resource) return FALSE;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(file.get(), resource)));
  if (!bytes) return FALSE;

  // VerQueryValue may write to the block.
  std::vector<BYTE> block(bytes, bytes + SizeofResource(file.get(), resource));
  void* root = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(block.data(), L"\\", &root, &size) || size < sizeof *out) return FALSE;
  *out = *static_cast<const VS_FIXEDFILEINFO*>(root);
  return TRUE;
}

OsClass GetOsClass() {
  static const OsClass system = COSVersionCheck::GetInstance()->Classify();
  return system;
}

BOOL IsModuleVisible(const CString& moduleName, OsClass system) {
  const auto isThisModule = [&](const wchar_t* name) {
    return moduleName.CompareNoCase(name) == 0;
  };
  if ((system == kOsServer2003 || system == kOsWindows2000) &&
      std::ranges::any_of(kModulesNotOnOldServers, isThisModule)) {
    LogTrace(L"on win2k3 or win2k, the module %s has been hiding", moduleName);
    return FALSE;
  }
  return IsModuleSwitchedOn(moduleName);
}

BOOL IsModuleSwitchedOn(const CString& moduleName) {
  const CString file = GetModuleConfigPath();
  return !file.IsEmpty() && GetPrivateProfileIntW(L"module_state", moduleName, 0, file) == 1;
}
