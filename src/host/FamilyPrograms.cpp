#include "host/FamilyPrograms.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/Process.h"
#include "host/text/CommandParser.h"
#include "sdk/FamilyLibraries.h"

namespace {

constexpr DWORD kTrayStartWaitMs = 1000;
constexpr wchar_t kUpdateSetupSwitch[] = L"/updatesetup";

HWND FindTrayWindow() {
  return FindWindowW(kTrayWindowClass, nullptr);
}

}  // namespace

void EnsureFamilyTray(WPARAM command, const CString& commandLine) {
  CCommandParser parser;
  parser.SetCommandLine(commandLine);
  parser.ParseFunName();
  if (commandLine.Find(L"/hide") >= 0 && parser.m_strFunName.CompareNoCase(L"About") != 0) return;

  if (IsTrayWindowPresent()) return PostTrayCommand(command);

  const CString tray = GetInstallSubPath(L"sertis\\OrvTray.exe");
  const wchar_t* arguments = parser.Contains(kUpdateSetupSwitch) ? kUpdateSetupSwitch : nullptr;
  TrustedShellExecute(tray, arguments, kTrayStartWaitMs);
}

BOOL IsTrayWindowPresent() {
  return FindTrayWindow() != nullptr;
}

void PostTrayCommand(WPARAM command) {
  PostToTray(UM_TRAY_COMMAND, command, TRAY_SENDER_TAG);
}

BOOL PostToTray(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND tray = FindTrayWindow();
  return tray && PostMessageW(tray, message, wParam, lParam);
}

UINT GetTrayExitMessage() {
  static const UINT message = RegisterWindowMessageW(kTrayExitMessage);
  return message;
}

CString GetSettingProgramPath() {
  return GetInstallSubPath(L"sertis\\RarEdavireZadode.exe");
}

BOOL StartSettingProgram(const CString& parameters) {
  return TrustedShellExecute(GetSettingProgramPath(), parameters);
}

BOOL OpenSettingPanel(int panel) {
  return StartSettingProgram(FormatText(L"/panel=%d", panel));
}
