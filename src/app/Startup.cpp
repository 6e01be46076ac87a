#include "app/Startup.h"

#include <commctrl.h>

#include "app/Run.h"
#include "app/Views.h"
#include "host/FamilyPrograms.h"
#include "host/Paths.h"
#include "host/loader/Elevate.h"
#include "host/loader/OrvPublicDLLHelper.h"
#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "host/system/OSVersionCheck.h"
#include "platform/window/Module.h"
#include "ui/engine/UiEngineContext.h"
#include "ui/engine/UiThread.h"

namespace {

void CallCrashReporter(const CString& library, const char* operation) {
  if (auto* call = GetExport<CrashReportFn>(TrustedLoadLibrary(library), operation)) call(library);
}

// False when another process takes over.
bool SettleElevation() {
  DWORD unused = 0;
  switch (ElevateViaOrvUtil(&unused)) {
    case kElevationStarted:
    case kElevationHandedOver:
      return false;
    case kElevationNotOffered:
      return CElevate::EnsureElevated();
    default:
      return true;
  }
}

void InitSystemLibraries() {
  CoInitialize(nullptr);
  _Module.SetResourceInstance(GetOwnModule());
  DefWindowProcW(nullptr, 0, 0, 0);  // Has the window manager bound before the first window.
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
}

void StartDispatcher() {
  TrustedLoadLibrary(GetInstallSubPath(kEngineModule));
  g_pMainThreadClub = GetMainThreadClub();
  if (g_pMainThreadClub) g_pMainThreadClub->Init();
}

}  // namespace

int RunApplication(HINSTANCE instance, const wchar_t* commandLine, int showState) {
  const CString crashReporter = GetInstallSubPath(L"CrashReport.dll");
  CallCrashReporter(crashReporter, "Initialize");
  if (!SettleElevation()) return 0;

  InitSystemLibraries();
  if (!LoadOrvBaseOnce(GetInstallSubPath(L"OrvBase.dll"))) return 0;
  _Module.Init(instance);
  if (!UiEngineContext::Instance().Init()) {
    ReleasePlexaGlobals();
    return 0;
  }

  OpenProgramLog();
  WriteDefaultBackupSettings();
  StartDispatcher();
  EnsureFamilyTray(kTrayCommandStarted);
  GetOsClass();
  RegisterViews();

  const int exitCode = Run(commandLine, showState);

  ShutDownUiThreadCalls();
  ReleasePlexaGlobals();
  _Module.Term();
  CoUninitialize();
  CallCrashReporter(crashReporter, "OnExiting");
  return exitCode;
}

BOOL WriteDefaultBackupSettings() {
  const CString path = GetProInfoPath();
  const UniqueHandle file =
      OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, CREATE_NEW);
  if (!file) return FALSE;

  CString settings = FormatText(
      L"{\r\n"
      L" \t\"BackupAndClean\" : 0,\r\n"
      L" \t\"LogReserve\" : 3,\r\n"
      L" \t\"logBackupPath\" : \"%s\",\r\n"
      L" \t\"shouldBackupRegularly\" : 1\r\n"
      L" }",
      GetInstallSubPath(L"backup\\"));
  settings.Replace(L"\\", L"\\\\");
  if (WriteAll(file.get(), ToUtf8(settings))) return TRUE;

  DeleteFileW(path);  // Half a file would never be written again.
  return FALSE;
}
