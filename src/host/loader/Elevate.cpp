#include "host/loader/Elevate.h"

#include <shlwapi.h>

#include "host/Paths.h"
#include "host/loader/OrvPublicDLLHelper.h"
#include "host/system/Process.h"
#include "platform/window/File.h"

namespace {

constexpr wchar_t kUtilLibrary[] = L"OrvUtil.dll";
constexpr wchar_t kMarker[] = L"/elevated";
constexpr DWORD kLaunchWaitMs = 3000;
constexpr DWORD kLaunchMode = 7;

}  // namespace

int ElevateViaOrvUtil(DWORD* out) {
  const CString program = GetHostExePath();
  // Cut short, the path would leave the bare name, which a loader could take from anywhere.
  if (program.IsEmpty()) return kElevationLibraryMissing;
  const CString familyFolder = GetParentPath(GetParentPath(GetParentPath(program)));
  if (!LoadOrvUtilOnce(CombinePath(familyFolder, kUtilLibrary))) return kElevationLibraryMissing;

  return COrvUtilExportFuncs::Instance().RunElevatedEx(
      program, CElevate::AddRelaunchMarker(GetCommandLineW()), kLaunchWaitMs, kLaunchMode, out);
}

BOOL CElevate::EnsureElevated() {
  BOOL elevated = FALSE;
  if (!IsElevated(&elevated) || elevated) return TRUE;
  if (CString(GetCommandLineW()).FindNoCase(kMarker) >= 0) return TRUE;

  RelaunchElevated();
  return FALSE;
}

BOOL CElevate::IsElevated(BOOL* elevated) {
  TOKEN_ELEVATION elevation{.TokenIsElevated = TRUE};
  if (IsVistaOrLater()) {
    const UniqueHandle token = OpenTokenOf(GetCurrentProcess(), TOKEN_QUERY);
    DWORD size = 0;
    if (!token ||
        !GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) {
      return FALSE;
    }
  }
  if (elevated) *elevated = elevation.TokenIsElevated != 0;
  return TRUE;
}

BOOL CElevate::IsVistaOrLater() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) && version.dwMajorVersion >= 6;
}

BOOL CElevate::RelaunchElevated() {
  const CString program = GetHostExePath();
  if (program.IsEmpty() || !LoadOrvUtilOnce(GetHostSubPath(kUtilLibrary))) return FALSE;

  const CString parameters = AddRelaunchMarker(GetCommandLineW());
  if (COrvUtilExportFuncs::Instance().RunElevated(program, parameters, kLaunchWaitMs)) return TRUE;

  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"runas";
  info.lpFile = program;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info);
}

CString CElevate::AddRelaunchMarker(const CString& commandLine) {
  return commandLine + L" " + kMarker;
}

CString CElevate::GetOriginalSwitches(const CString& parameters) {
  const CString suffix = AddRelaunchMarker({});
  if (parameters.Right(suffix.GetLength()).CompareNoCase(suffix) != 0) return parameters;

  const CString line = parameters.Left(parameters.GetLength() - suffix.GetLength());
  const bool namesProgram = line.Left(1) != L"/";
  return namesProgram ? CString(PathGetArgsW(line)).TrimLeft(L" \t") : line;
}
