// Where things are. Any thread. A path that cannot be built is the empty text.
#pragma once

#include "platform/window/File.h"
#include "platform/window/String.h"

// The installation folder, once its marker library has been approved; it then stays the same for
// the life of the process. Until then every call looks again.
CString GetInstallDir();

// A null `relative` gives the folder itself.
CString GetInstallSubPath(const wchar_t* relative);

// The layouts and themes of the dialogs.
CString GetDefaultThemeDir();

// The registry's installation folder, unchecked: read anew, or kept from the first time.
CString ReadAppPathsInstallDir();
CString GetAppPathsValueCached();

// The other programs of the family.
CString GetAdminInstallDir();
CString GetShieldDir();
CString GetSectxDir();
CString GetAdminSubPath(const wchar_t* relative);
CString GetShieldSubPath(const wchar_t* relative);
CString GetSectxSubPath(const wchar_t* relative);
BOOL IsShieldProgramTrusted();

// The family's antivirus program; its folder ends with a backslash.
CString GetAvDirWithoutService();
CString GetAvDirWithService();
BOOL IsAvServiceMissing();
BOOL IsAvInstalled();

// The program that hosts this library, and what lies beside it or beside another module.
CString GetHostExePath();
CString GetHostExeName(BOOL withoutExtension);
CString GetHostSubPath(const wchar_t* relative);
CString GetModuleSubPath(HMODULE module, const wchar_t* relative);
CString GetHostUpdateIniPath();

// A file of the system's own folder.
CString GetSystemSubPath(const wchar_t* relative);

// Ends with a backslash.
CString GetTempDir();

// Files with a fixed place in the installation.
CString GetZizAvazozBDUpdateIniPath();
CString GetZizAvazozPushUpdateIniPath();
CString GetInnerPluginPath();
CString GetTrayMenuXmlPath();
CString GetActionHisPath();
CString GetMarvoltXmlPath();
CString GetJsonConfPath();
CString GetProInfoPath();
CString GetModuleConfigPath();

// A value of the client's description, ulvar\smart.dat.
CString ReadClientInfo(const wchar_t* key, const wchar_t* defaultValue = L"");

// Expands a leading %name%: "Razidor", the antivirus program's name, or an environment variable.
CString ExpandPathVariable(const wchar_t* text);
