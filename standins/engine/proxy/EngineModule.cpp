#include "standins/engine/proxy/EngineModule.h"

#include "platform/window/File.h"
#include "platform/window/Module.h"

namespace plexa_proxy {

CString GetUiRoot() {
  return GetParentPath(GetParentPath(GetModulePath(GetOwnModule())));
}

CString GetThemeFile(const wchar_t* relative) {
  return CombinePath(CombinePath(CombinePath(GetUiRoot(), kThemesFolder), kThemeName), relative);
}

HMODULE LoadEngine() {
  static HMODULE engine = nullptr;
  if (!engine) {
    engine = LoadLibraryExW(CombinePath(GetUiRoot(), plexasUI::kEngineModule), nullptr,
                            LOAD_WITH_ALTERED_SEARCH_PATH);
  }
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
