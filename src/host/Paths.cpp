#include "host/Paths.h"

#include <shlwapi.h>

#include <mutex>

#include "host/loader/TrustedLoader.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"

namespace {

constexpr wchar_t kShieldProgram[] = L"OrvEntShield.exe";
constexpr wchar_t kAdminProgram[] = L"OrvEntAdmin.exe";
constexpr wchar_t kAvName[] = L"Sormel";
constexpr wchar_t kAvProgram[] = L"Sormel.exe";
constexpr wchar_t kAvService[] = L"SormelSvc.exe";
constexpr int kMaxValueLength = 1023;

// Keeps the first path that a look-up finds.
class PathCache {
 public:
  template <class Find>
  CString Get(Find find) {
    const std::scoped_lock lock(m_lock);
    if (m_path.IsEmpty()) m_path = find();
    return m_path;
  }

 private:
  CCriticalSection m_lock;
  CString m_path;
};

CString ReadAppPath(const wchar_t* program, int maxChars = MAX_PATH) {
  return ReadRegistryString(HKEY_LOCAL_MACHINE, CString(kAppPathsKey) + program, L"Path", maxChars);
}

// A missing folder must not turn `relative` into a path from the current folder or the root.
CString SubPath(const CString& folder, const wchar_t* relative) {
  return folder.IsEmpty() ? CString() : CombinePath(folder, relative);
}

// The program's folder, when it exists and holds the approved file `proof` (null: any folder).
CString FindProgramFolder(const wchar_t* program, const wchar_t* proof) {
  const CString folder = ReadAppPath(program, kMaxValueLength);
  const bool accepted = !folder.IsEmpty() && PathIsDirectoryW(folder) &&
                        (!proof || VerifyTrustedFile(CombinePath(folder, proof)));
  return accepted ? folder : CString();
}

CString WithBackslash(const CString& folder) {
  return folder.IsEmpty() || folder.Right(1) == L"\\" ? folder : folder + L"\\";
}

CString GetAvDir() {
  return WithBackslash(ReadAppPath(kAvProgram));
}

bool HasAvService(const CString& folder) {
  return PathFileExistsW(SubPath(folder, kAvService));
}

CString ReadPathVariable(const CString& name) {
  if (name.CompareNoCase(L"Razidor") == 0) return GetInstallSubPath(L"");
  if (name.CompareNoCase(kAvName) == 0) return GetAvDir();
  return FillText(kMaxValueLength, [&](wchar_t* out) {
    if (GetEnvironmentVariableW(name, out, kMaxValueLength) >= kMaxValueLength) *out = L'\0';
  });
}

}  // namespace

CString GetInstallDir() {
  static PathCache cache;
  return cache.Get([] { return FindProgramFolder(kClientAppPathsEntry, L"merrowin.dll"); });
}

CString GetInstallSubPath(const wchar_t* relative) {
  return SubPath(GetInstallDir(), relative);
}

CString GetDefaultThemeDir() {
  return GetInstallSubPath(L"Config\\newui\\themes\\default");
}

CString ReadAppPathsInstallDir() {
  return ReadAppPath(kClientAppPathsEntry);
}

CString GetAppPathsValueCached() {
  static PathCache cache;
  return cache.Get(ReadAppPathsInstallDir);
}

CString GetAdminInstallDir() {
  static PathCache cache;
  return cache.Get([] { return FindProgramFolder(kAdminProgram, kAdminProgram); });
}

CString GetShieldDir() {
  static PathCache cache;
  return cache.Get([] { return FindProgramFolder(kShieldProgram, kShieldProgram); });
}

CString GetSectxDir() {
  static PathCache cache;
  return cache.Get([] { return FindProgramFolder(L"Orvsectx.exe", nullptr); });
}

CString GetAdminSubPath(const wchar_t* relative) {
  return SubPath(GetAdminInstallDir(), relative);
}

CString GetShieldSubPath(const wchar_t* relative) {
  return SubPath(GetShieldDir(), relative);
}

CString GetSectxSubPath(const wchar_t* relative) {
  return SubPath(GetSectxDir(), relative);
}

BOOL IsShieldProgramTrusted() {
  return VerifyTrustedFile(GetShieldSubPath(kShieldProgram));
}

CString GetAvDirWithoutService() {
  const CString folder = GetAvDir();
  return HasAvService(folder) ? CString() : folder;
}

CString GetAvDirWithService() {
  const CString folder = GetAvDir();
  return HasAvService(folder) ? folder : CString();
}

BOOL IsAvServiceMissing() {
  return !GetAvDirWithoutService().IsEmpty();
}

BOOL IsAvInstalled() {
  const CString folder = GetAvDir();
  return !folder.IsEmpty() && PathFileExistsW(folder);
}

CString GetHostExePath() {
  return GetModulePath(nullptr);
}

CString GetHostExeName(BOOL withoutExtension) {
  const CString path = GetHostExePath();
  const int slash = path.ReverseFind(L'\\');
  const CString name = slash > 0 ? path.Mid(slash + 1) : CString(L"test.exe");
  const int point = name.ReverseFind(L'.');
  return withoutExtension && point > 0 ? name.Left(point) : name;
}

CString GetHostSubPath(const wchar_t* relative) {
  return GetModuleSubPath(nullptr, relative);
}

CString GetModuleSubPath(HMODULE module, const wchar_t* relative) {
  return SubPath(GetParentPath(GetModulePath(module)), relative);
}

CString GetHostUpdateIniPath() {
  return GetHostSubPath(GetHostExeName(TRUE) + L"_update.ini");
}

CString GetSystemSubPath(const wchar_t* relative) {
  return SubPath(FillText(MAX_PATH, [](wchar_t* out) { GetSystemDirectoryW(out, MAX_PATH); }),
                 relative);
}

CString GetTempDir() {
  return WithBackslash(FillText(MAX_PATH, [](wchar_t* out) {
    if (GetTempPathW(MAX_PATH, out) > MAX_PATH) *out = L'\0';
  }));
}

CString GetZizAvazozBDUpdateIniPath() {
  return GetInstallSubPath(L"ZizAvazoz\\ZizAvazozBD_update.ini");
}

CString GetZizAvazozPushUpdateIniPath() {
  return GetInstallSubPath(L"ZizAvazoz\\ZizAvazozPush_update.ini");
}

CString GetInnerPluginPath() {
  return GetInstallSubPath(L"ZizAvazoz\\InnerPlugin.dll");
}

CString GetTrayMenuXmlPath() {
  return GetInstallSubPath(L"sertis\\TrayMenu\\TrayMenu_Ent.xml");
}

CString GetActionHisPath() {
  return GetInstallSubPath(L"ZizAvazoz\\ActionHis.dat");
}

CString GetMarvoltXmlPath() {
  return GetInstallSubPath(L"Config\\Marvolt.xml");
}

CString GetJsonConfPath() {
  return GetInstallSubPath(L"ZizAvazoz\\data\\MarvoltConf.json");
}

CString GetProInfoPath() {
  return GetInstallSubPath(L"ZizAvazoz\\ProInfo.dat");
}

CString GetModuleConfigPath() {
  return GetInstallSubPath(L"ZizAvazoz\\Modularize\\module_config.ini");
}

CString ReadClientInfo(const wchar_t* key, const wchar_t* defaultValue) {
  const CString file = GetInstallSubPath(L"ulvar\\smart.dat");
  if (file.IsEmpty()) return defaultValue;
  return FillText(MAX_PATH, [&](wchar_t* out) {
    GetPrivateProfileStringW(L"info", key, defaultValue, out, MAX_PATH, file);
  });
}

CString ExpandPathVariable(const wchar_t* text) {
  const CString trimmed = CString(text).Trim();
  if (trimmed.Left(1) != L"%") return trimmed;

  const int end = trimmed.Find(L'%', 1);
  const CString folder = end > 1 ? ReadPathVariable(trimmed.Mid(1, end - 1)) : CString();
  if (folder.IsEmpty()) return {};

  // The first character is spared, so that a network path keeps both of its backslashes.
  const CString joined = folder + trimmed.Mid(end + 1);
  CString rest = joined.Mid(1);
  rest.Replace(L"\\\\", L"\\");
  return joined.Left(1) + rest;
}
