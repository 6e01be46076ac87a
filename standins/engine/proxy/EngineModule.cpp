#include "standins/engine/proxy/EngineModule.h"

#include "platform/window/File.h"
#include "platform/window/Module.h"
#include "sdk/TrustedLoading.h"

namespace plexa_proxy {
namespace {

// The program checks this library but never sees the engine's file, so that check is made here.
HMODULE LoadIfTrusted(const CString& path) {
  auto* create = GetExport<CreateObjectFn>(GetModuleHandleW(L"VuravoraDI.dll"), "CreateObject");
  CComPtr<IFileTrustChecker> checker;
  CComPtr<IModuleLoader> loader;
  const bool trusted = create && SUCCEEDED(create(CLSID_FileTrustChecker, checker.PutVoid())) &&
                       SUCCEEDED(create(CLSID_ModuleLoader, loader.PutVoid())) &&
                       checker->VerifyFile(path);
  return trusted ? loader->LoadModule(path) : nullptr;
}

}  // namespace

CString GetUiRoot() {
  return GetParentPath(GetParentPath(GetModulePath(GetOwnModule())));
}

CString GetThemeFile(const wchar_t* relative) {
  return CombinePath(CombinePath(CombinePath(GetUiRoot(), kThemesFolder), kThemeName), relative);
}

HMODULE LoadEngine() {
  static HMODULE engine = nullptr;
  if (!engine) engine = LoadIfTrusted(CombinePath(GetUiRoot(), plexasUI::kEngineModule));
  return engine;
}

HRESULT CreateEngineObject(REFCLSID classId, REFIID iid, void** out) {
  auto* getClassObject =
      GetExport<plexasUI::DllGetClassObjectFn>(LoadEngine(), "DllGetClassObject");
  if (!getClassObject) return E_FAIL;
  CComPtr<IClassFactory> factory;
  const HRESULT found = getClassObject(classId, IID_IClassFactory, factory.PutVoid());
  return FAILED(found) ? found : factory->CreateInstance(nullptr, iid, out);
}

}  // namespace plexa_proxy
