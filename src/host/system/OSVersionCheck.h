// Which Windows this really is, and which modules are offered on it. Any thread.
#pragma once

#include <windows.h>

#include "platform/window/String.h"

enum OsClass : int {
  kOsUnknown = 0,
  kOsWin32s = 1,
  kOsWindows9x = 2,
  kOsWindowsMe = 3,
  kOsNt4 = 4,
  kOsWindows2000 = 5,
  kOsWindowsXp = 6,
  kOsVista = 7,
  kOsServer2003 = 8,
  kOsWindows7 = 9,
  kOsServer2008 = 10,
  kOsWindows8 = 11,
  kOsServer2012 = 12,
  kOsServer2008R2 = 13,
  kOsWindows81 = 14,
  kOsServer2012R2 = 15,
  kOsWindows10Build10240 = 16,
  kOsWindows10Build10586 = 17,
  kOsWindows10Build14393 = 18,
  kOsWindows10Build15063 = 19,
  kOsWindows10Build16299 = 20,
};

// The system may report a lower version than it has; this takes the highest of three sources.
class COSVersionCheck {
 public:
  static COSVersionCheck* GetInstance();

  explicit COSVersionCheck(const OSVERSIONINFOEXW& version) : m_osvi(version) {}
  virtual ~COSVersionCheck() = default;

  OsClass Classify() const;

  static BOOL Init(OSVERSIONINFOEXW* info);
  static BOOL IsWow64();
  static BOOL GetKernelVersion(OSVERSIONINFOEXW* info);
  // `out` has room for MAX_PATH characters.
  static HRESULT GetKernelFilePath(wchar_t* out);
  static BOOL GetFileFixedInfo(const wchar_t* path, VS_FIXEDFILEINFO* out);

 private:
  COSVersionCheck() { Init(&m_osvi); }

  OSVERSIONINFOEXW m_osvi;
};

OsClass GetOsClass();

// Whether the module's tab or tile is shown on a system of that class.
BOOL IsModuleVisible(const CString& moduleName, OsClass system = GetOsClass());

// Whether the module configuration switches it on, whatever the system.
BOOL IsModuleSwitchedOn(const CString& moduleName);
