// VuravoraDI.dll: trusts the files in the installation's manifest, and nothing else.
#include <shellapi.h>

#include "platform/window/Boundary.h"
#include "platform/window/File.h"
#include "platform/window/Module.h"
#include "sdk/TrustedLoading.h"
#include "standins/common/Standin.h"
#include "standins/trust/LoadedModules.h"
#include "standins/trust/Manifest.h"

namespace {

UniqueHandle OpenIfTrusted(const wchar_t* path) {
  UniqueHandle file;
  CatchAll([&] {
    file = OpenIfListed(CombinePath(GetParentPath(GetModulePath(GetOwnModule())), kManifestName),
                        path);
  });
  return file;
}

// Windows protects the files of its own folder, and changes them with every update.
bool IsSystemLibrary(const wchar_t* path) {
  wchar_t system[MAX_PATH] = {};
  return GetSystemDirectoryW(system, MAX_PATH) != 0 &&
         CatchAll(false, [&] { return GetParentPath(path).CompareNoCase(system) == 0; });
}

// The objects have no state and live as long as the library.
template <class Interface>
struct Static : Interface {
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

struct FileTrustChecker final : Static<IFileTrustChecker> {
  STDMETHODIMP_(BOOL) VerifyFile(const wchar_t* path) override {
    ForgetApprovedLibrary();
    if (UniqueModule(ReferenceVerifiedModule(path))) return TRUE;
    UniqueHandle file = OpenIfTrusted(path);
    const BOOL approved = file != nullptr;
    KeepApprovedLibrary(path, std::move(file));
    return approved;
  }
} g_checker;

// A library is checked while nobody can change its file, and loaded before the file is let go.
// One that is loaded already is handed out again: it is what was checked when it was loaded. One
// that was approved just before is loaded through the handle held since: it has not changed.
struct ModuleLoader final : Static<IModuleLoader> {
  STDMETHODIMP_(HMODULE) LoadModuleEx(const wchar_t* path, HANDLE, DWORD flags) override {
    UniqueHandle approved = TakeApprovedLibrary(path);
    if (const HMODULE loaded = flags ? nullptr : ReferenceVerifiedModule(path)) return loaded;
    const UniqueHandle checked = approved ? std::move(approved) : OpenIfTrusted(path);
    if (!checked && !IsSystemLibrary(path)) return nullptr;

    HMODULE before = nullptr;
    const bool isNew =
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path, &before);
    const HMODULE module = LoadLibraryExW(path, nullptr, flags);
    FileIdentity file;
    if (checked && !flags && isNew && GetFileIdentity(checked.get(), &file))
      NoteVerifiedModule(module, file);
    return module;
  }
  STDMETHODIMP_(HMODULE) LoadModule(const wchar_t* path) override {
    return LoadModuleEx(path, nullptr, 0);
  }
} g_loader;

struct ProcessLauncher final : Static<IProcessLauncher> {
  STDMETHODIMP_(BOOL)
  Launch(const wchar_t* program, const wchar_t* parameters, DWORD, DWORD waitIdleMs) override {
    ForgetApprovedLibrary();
    const UniqueHandle checked = OpenIfTrusted(program);
    if (!checked) return FALSE;

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = program;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info)) return FALSE;
    const UniqueHandle started(info.hProcess);
    if (started && waitIdleMs) WaitForInputIdle(started.get(), waitIdleMs);
    return TRUE;
  }
} g_launcher;

struct TrustPolicy final : Static<ITrustPolicy> {
  STDMETHODIMP_(BOOL) IsCheckWaived() override { return FALSE; }
} g_policy;

}  // namespace

STANDIN_EXPORT HRESULT CreateObject(REFCLSID classId, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (classId == CLSID_FileTrustChecker) *out = &g_checker;
  if (classId == CLSID_ModuleLoader) *out = &g_loader;
  if (classId == CLSID_ProcessLauncher) *out = &g_launcher;
  if (classId == CLSID_TrustPolicy) *out = &g_policy;
  return *out ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}
