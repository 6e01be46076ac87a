#include "host/family/MonitorSettings.h"

#include <shlwapi.h>

#include "host/FamilyPrograms.h"
#include "host/Paths.h"
#include "host/family/BAPIHelper.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/Process.h"
#include "host/system/SystemTools.h"
#include "platform/window/File.h"
#include "platform/window/Registry.h"

namespace {

constexpr wchar_t kMonitorKey[] = L"SOFTWARE\\RazIdor\\sertis";
constexpr wchar_t kUDiskAccess[] = L"UDiskAccess";
constexpr wchar_t kDisableAutorun[] = L"DisableAutorun";
constexpr WPARAM kTrayUDiskOn = 130;
constexpr WPARAM kTrayUDiskOff = 132;

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kOwnParking[] = L"\\OrvDisabled";
constexpr wchar_t kOtherParking[] = L"\\Disabled";
constexpr wchar_t kAutoStartValue[] = L"RazIdortray";
constexpr wchar_t kTrayProgram[] = L"sertis\\OrvTray.exe";

constexpr wchar_t kExtensionClass[] = L"{B69F34DD-F0F9-42DC-9EDD-957187DA688D}";
constexpr wchar_t kExtensionsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\";
constexpr wchar_t kExtensionLibrary[] = L"sertis\\sertis.dll";
constexpr DWORD kRegistrationWaitMs = 1000;

bool IsOff(const wchar_t* name) {
  return ReadRegistryDword(HKEY_LOCAL_MACHINE, kMonitorKey, name).value_or(1) == 0;
}

bool IsGone(LSTATUS deletion) {
  return deletion == ERROR_SUCCESS || deletion == ERROR_FILE_NOT_FOUND;
}

CString GetAutoStartLine(bool quoted) {
  return FormatText(quoted ? L"\"%s\" /start" : L"%s /start", GetHostSubPath(kTrayProgram));
}

bool HoldsAutoStartLine(const wchar_t* subkey, const CString& prefix) {
  const CString value = ReadRegistryString(HKEY_LOCAL_MACHINE, CString(kRunKey) + subkey,
                                           kAutoStartValue, 2 * MAX_PATH);
  const CString line = value.Mid(prefix.GetLength());
  return value.Left(prefix.GetLength()) == prefix &&
         line.CompareNoCase(GetAutoStartLine(line.Left(1) == L"\"")) == 0;
}

bool KeyExists(HKEY root, const CString& subkey) {
  HKEY opened = nullptr;
  RegOpenKeyW(root, subkey, &opened);
  return UniqueKey(opened) != nullptr;
}

bool IsExtensionListed() {
  return KeyExists(HKEY_LOCAL_MACHINE, CString(kExtensionsKey) + kExtensionClass);
}

}  // namespace

bool IsSiteAccessOff() {
  return IsOff(L"SiteAccess");
}

bool IsMonAccessOff() {
  return IsOff(L"MonAccess");
}

bool IsUDiskAccessOff() {
  return IsOff(kUDiskAccess);
}

bool IsExecAccessOff() {
  return IsOff(L"ExecAccess");
}

bool SetSwitch(const wchar_t* name, BOOL on) {
  return WriteRegistryDword(HKEY_LOCAL_MACHINE, kMonitorKey, name, on ? 1 : 0);
}

bool SetOrDeleteSwitch(const wchar_t* name, BOOL on) {
  return on ? SetSwitch(name, TRUE) : IsGone(SHDeleteValueW(HKEY_LOCAL_MACHINE, kMonitorKey, name));
}

void CloseTrayWhenAllOff() {
  if (IsSiteAccessOff() && IsMonAccessOff() && IsExecAccessOff() && IsUDiskAccessOff()) {
    PostToTray(WM_COMMAND, SC_CLOSE, 0);
  }
}

bool IsAutorunDisabled() {
  return ReadRegistryDword(HKEY_LOCAL_MACHINE, kMonitorKey, kDisableAutorun).value_or(0) != 0;
}

bool SetAutorunDisabled(DWORD value) {
  return WriteRegistryDword(HKEY_LOCAL_MACHINE, kMonitorKey, kDisableAutorun, value);
}

bool SetAutorunPolicy(BOOL allow) {
  constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
  constexpr wchar_t kValue[] = L"NoDriveTypeAutoRun";
  constexpr DWORD kDriveTypes = 1 << DRIVE_REMOVABLE | 1 << DRIVE_CDROM | 1 << DRIVE_RAMDISK;
  const DWORD barred = ReadRegistryDword(HKEY_CURRENT_USER, kKey, kValue).value_or(0);
  return WriteRegistryDword(HKEY_CURRENT_USER, kKey, kValue,
                            allow ? barred & ~kDriveTypes : barred | kDriveTypes);
}

void SetUDiskProtection(BOOL on) {
  SetSwitch(kUDiskAccess, on);
  if (on) {
    SetOrDeleteSwitch(L"PauseUDisk", FALSE);
    EnsureFamilyTray(kTrayUDiskOn);
    SetTrayAutoStart(TRUE);
  } else {
    PostTrayCommand(kTrayUDiskOff);
  }
  SetAutorunPolicy(!on);
}

bool SetTrayAutoStart(BOOL on) {
  const CBAPIHelper& registry = CBAPIHelper::Instance();
  bool done = IsGone(registry.DeleteRegValue(HKEY_LOCAL_MACHINE, kRunKey, kAutoStartValue));
  if (on) {
    const CString line = GetAutoStartLine(true);
    done =
        registry.SetRegValue(HKEY_LOCAL_MACHINE, kRunKey, kAutoStartValue, REG_SZ, line.GetString(),
                             (line.GetLength() + 1) * sizeof(wchar_t)) == ERROR_SUCCESS;
  }
  return SetAutorunDisabled(on ? 0 : 1) && done;
}

bool IsTrayAutoStartSet() {
  return HoldsAutoStartLine(L"", L"");
}

bool IsTrayAutoStartParked() {
  return HoldsAutoStartLine(kOwnParking, L"rem ");
}

bool IsTrayAutoStartParkedByOtherVendor() {
  return HoldsAutoStartLine(kOtherParking, L"rem|");
}

bool DeleteParkedTrayAutoStart() {
  return IsGone(CBAPIHelper::Instance().DeleteRegValue(
      HKEY_LOCAL_MACHINE, CString(kRunKey) + kOtherParking, kAutoStartValue));
}

bool IsTrunnelProtectionOn() {
  return ExistsModuleRelative(nullptr, L"trunnel\\Orvtrunnel.exe") &&
         static_cast<int>(GetPrivateProfileIntW(L"main", L"softprotect", 0,
                                                GetHostSubPath(L"trunnel\\sprotect.ini"))) > 0;
}

bool IsBrowserExtensionInstalled() {
  return IsExtensionListed() &&
         KeyExists(HKEY_CLASSES_ROOT, CString(L"CLSID\\") + kExtensionClass) &&
         ExistsModuleRelative(nullptr, kExtensionLibrary);
}

bool SetBrowserExtensionRegistered(BOOL on) {
  if (on && IsExtensionListed()) return true;

  // The registration program runs the library's code, with our rights: the file stays open from
  // before its check until the registration has had it, so that nobody can change or replace it.
  const CString library = GetHostSubPath(kExtensionLibrary);
  const UniqueHandle held = OpenFileHandle(library, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (!held || !IsFileApproved(library)) return false;

  const CString program = GetSystemSubPath(L"regsvr32.exe");
  const UniqueHandle process =
      StartProcess(program, MakeRegistrationCommandLine(program, library, on), SW_HIDE);
  if (process) WaitForSingleObject(process.get(), kRegistrationWaitMs);
  return process != nullptr;
}

CString MakeRegistrationCommandLine(const CString& program, const CString& library, BOOL on) {
  return FormatText(on ? L"\"%s\" /s \"%s\"" : L"\"%s\" /s /u \"%s\"", program, library);
}
