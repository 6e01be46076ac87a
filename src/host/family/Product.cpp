#include "host/family/Product.h"

#include <shlwapi.h>

#include <algorithm>

#include "host/FamilyPrograms.h"
#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/OSVersionCheck.h"
#include "host/system/Process.h"
#include "host/system/ProcessTools.h"
#include "host/system/SafeMutex.h"
#include "platform/window/Registry.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/Installation.h"

namespace {

constexpr DWORD kInputIdleMs = 10000;

bool IsOneOf(const CString& text, std::initializer_list<const wchar_t*> names) {
  return std::ranges::any_of(names,
                             [&](const wchar_t* name) { return text.CompareNoCase(name) == 0; });
}

// Windows drops points and blanks from the end of a name, and takes one with a tilde for the short
// form of another, so those could stand for a folder that is not to be deleted.
bool IsPlainFolderName(const CString& name) {
  return !name.IsEmpty() && name.View().find_first_of(L"\\/:*?\"<>|~") == std::wstring::npos &&
         name == CString(name).TrimRight(L". ");
}

}  // namespace

BOOL IsFamilyTrayWindowPresent() {
  return IsTrayWindowPresent();
}

BOOL IsFamilyClientRunning() {
  const auto processes = ListProcesses();
  return !processes || std::ranges::any_of(*processes, [](const PROCESSENTRY32W& process) {
    return IsOneOf(process.szExeFile, {L"OrvZizAvazoz.exe", L"Orvtray.exe", L"pardovel.exe"});
  });
}

bool IsMonitorSetUp() {
  constexpr wchar_t kKey[] = L"SOFTWARE\\RazIdor\\stat";
  return ReadRegistryDword(HKEY_LOCAL_MACHINE, kKey, L"Mintor") == 1U ||
         ReadRegistryDword(HKEY_LOCAL_MACHINE, kKey, L"SetupType").value_or(0) != 0;
}

bool IsMainUiHidden() {
  return ReadRegistryDword(HKEY_LOCAL_MACHINE, kProductKey, L"show_main_ui") == 0U;
}

bool IsServerClient() {
  return ReadClientInfo(L"client_type").CompareNoCase(L"wins") == 0;
}

CString GetAppId() {
  return ReadClientInfo(L"appid", L"brannoc6");
}

CString GetOsNameText() {
  const bool is64Bit = sizeof(void*) == 8 || COSVersionCheck::IsWow64();
  switch (GetOsClass()) {
    case kOsWindowsXp:
      return L"windowsxp";
    case kOsVista:
      return is64Bit ? L"windowsvista(64)" : L"windowsvista";
    case kOsWindows7:
      return is64Bit ? L"windows7(64)" : L"window7";
    case kOsServer2008:
    case kOsServer2008R2:
      return L"windows2008";
    case kOsServer2003:
      return L"windows2003";
    case kOsWindows2000:
      return L"windows2000";
    case kOsNt4:
      return L"windowsnt";
    case kOsWindows9x:
      return L"windows95";
    case kOsWindowsMe:
      return L"windowsme";
    case kOsUnknown:
      return L"unkown";
    default:
      return L"unknow";
  }
}

CString BuildForwardCommandLine(const CString& commandLine) {
  int count = 0;
  const std::unique_ptr<wchar_t*[], Closer<&LocalFree>> arguments(
      CommandLineToArgvW(commandLine, &count));
  CString line;
  for (int index = 0; arguments && index < count; ++index) {
    if (index == 0 && CString(arguments[0]).FindNoCase(L"/funname=") < 0) continue;
    if (!line.IsEmpty()) line += L' ';
    line += arguments[index];
  }
  return line;
}

BOOL SendCommandLineCopyData(HWND window) {
  constexpr ULONG_PTR kCommandLineData = 0x640D;
  constexpr UINT kTimeoutMs = 500;
  std::wstring line(BuildForwardCommandLine());
  COPYDATASTRUCT data{kCommandLineData, static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)),
                      line.data()};
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK,
                             kTimeoutMs, nullptr) != 0;
}

CString GetFunNameFromCommandLine(const CString& commandLine) {
  const CString key = L"funname=";
  const CString line = CString(commandLine).MakeLower();
  const int start = line.Find(key);
  if (start < 0) return {};
  const CString rest = line.Mid(start + key.GetLength());
  const int quote = rest.Find(L'"');
  return (quote < 0 ? CString(rest) : rest.Left(quote)).Trim();
}

BOOL TrustedLaunch(const CString& program, const wchar_t* parameters) {
  return TrustedShellExecute(program, parameters, kInputIdleMs);
}

BOOL LaunchLeakRepair(const CString& commandLine) {
  if (commandLine.Find(L"/funname=varnuth") < 0 || IsModuleSwitchedOn(L"Razidor") ||
      !IsModuleSwitchedOn(L"leakfix")) {
    return FALSE;
  }
  EnsureFamilyTray(kTrayCommandStarted, commandLine);
  TrustedLaunch(GetHostSubPath(L"OrvLeakRepair.exe"), nullptr);
  return TRUE;
}

BOOL RestartForRepair(const CString& program, CSafeMutex& mutexes) {
  DWORD tray = 0;
  if (GetWindowThreadProcessId(FindWindowW(kTrayWindowClass, nullptr), &tray)) {
    TerminateProcessById(tray, 0xFFFFFFFF);
  }
  mutexes.ReleaseAll();
  return TrustedLaunch(program, L"/repairmain");
}

BOOL StartMessageCenter(const wchar_t* installDir, int notifyId) {
  constexpr int kMaxLineLength = 2 * MAX_PATH - 1;
  const CString program = CString(installDir) + L"\\Utils\\OrvMsgCenter.exe";
  // The launcher puts the quoted program before them, and so the line has two blanks.
  const CString parameters = FormatText(L" /NOTIFY=%d", notifyId);
  const CString line = L"\"" + program + L"\" " + parameters;
  return line.GetLength() <= kMaxLineLength && TrustedShellExecute(program, parameters);
}

BOOL DeleteSkinFolder(const CString& name) {
  if (!IsPlainFolderName(name) || IsOneOf(name, {L"custom", L"skin_blue", L"default"}))
    return FALSE;
  const CString folder = GetInstallSubPath(L"Config\\newui\\themes\\" + name);
  if (!PathIsDirectoryW(folder)) return FALSE;

  const std::wstring list = std::wstring(folder) + L'\0';  // The list ends with a second zero.
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  return SHFileOperationW(&operation) == 0;
}

DWORD QueryProcessSelfProtection(DWORD pid, BOOL fallback) {
  constexpr DWORD kQueryProtection = 0x22204C;
  const UniqueHandle driver = OpenFileHandle(L"\\\\.\\OrvSelfProtection", FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  DWORD answer = 0;
  DWORD size = 0;
  const bool answered = driver && DeviceIoControl(driver.get(), kQueryProtection, &pid, sizeof pid,
                                                  &answer, sizeof answer, &size, nullptr);
  return answered ? answer : fallback != 0;
}

DWORD IsSelfProtected() {
  return QueryProcessSelfProtection(GetCurrentProcessId(), FALSE);
}
