// Marvolt.exe: loads the trusted loader, has it load the interface, and enters that.
#include "platform/window/File.h"
#include "sdk/TrustedLoading.h"

using AppEntryFn = int WINAPI(HINSTANCE, HINSTANCE, const wchar_t* commandLine, int showState);

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, wchar_t* commandLine, int showState) {
  // The current folder, which anyone may choose, is no place to look for libraries in.
  auto* setDllDirectory =
      GetExport<BOOL WINAPI(const wchar_t*)>(GetModuleHandleW(L"kernel32.dll"), "SetDllDirectoryW");
  if (setDllDirectory) setDllDirectory(L"");
  // A damaged library ends the start silently, not with a box of the system's.
  SetErrorMode(SEM_FAILCRITICALERRORS);

  const CString folder = GetParentPath(GetModulePath(nullptr));
  if (folder.IsEmpty()) return 0;

  // Both libraries stay loaded until the process ends.
  const HMODULE trust = LoadLibraryW(CombinePath(folder, L"VuravoraDI.dll"));
  auto* createObject = GetExport<CreateObjectFn>(trust, "CreateObject");
  void* loader = nullptr;
  if (!createObject || FAILED(createObject(CLSID_ModuleLoader, &loader))) return 0;

  const HMODULE app =
      static_cast<IModuleLoader*>(loader)->LoadModule(CombinePath(folder, L"MarvoltApp.dll"));
  auto* appEntry = GetExport<AppEntryFn>(app, "AppEntry");
  return appEntry ? appEntry(instance, previous, commandLine, showState) : 0;
}
