#include "ui/engine/Plexa.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"

CComPtr<IplexaRoot> g_pPlexaRoot;
CComPtr<IplexaLayout> g_pPlexaLayout;
CComPtr<IplexaResource> g_pPlexaResource;
IPlexaUIProxy* g_pPlexaUIProxy = nullptr;

void ReleasePlexaGlobals() {
  g_pPlexaResource.Release();
  g_pPlexaLayout.Release();
  g_pPlexaRoot.Release();
}

PlexaClassLoader::PlexaClassLoader(const wchar_t* moduleName)
    : m_pfnDllGetClassObject(
          GetExport<DllGetClassObjectFn>(GetModuleHandleW(moduleName), "DllGetClassObject")) {}

HRESULT CreatePlexaObject(const PlexaClassLoader& loader, REFCLSID classId, REFIID iid, void** out,
                          IUnknown* outer) {
  if (!loader.m_pfnDllGetClassObject) return E_FAIL;

  CComPtr<IClassFactory> factory;
  const HRESULT found =
      loader.m_pfnDllGetClassObject(classId, IID_IClassFactory, factory.PutVoid());
  if (FAILED(found)) return found;
  return factory ? factory->CreateInstance(outer, iid, out) : E_NOINTERFACE;
}

CComPtr<IplexaEngine> GetPlexaEngine() {
  CComPtr<IplexaEngine> engine;
  if (g_pPlexaRoot) g_pPlexaRoot->GetEngine(engine.Put());
  return engine;
}

CComPtr<IplexaSkin> GetPlexaSkin() {
  CComPtr<IplexaSkin> skin;
  if (g_pPlexaRoot) g_pPlexaRoot->GetSkin(skin.Put());
  return skin;
}

CComPtr<IplexaTheme> CreatePlexaTheme(const wchar_t* name) {
  CComPtr<IplexaTheme> theme;
  if (const auto engine = GetPlexaEngine()) {
    engine->CreateTheme(CLSID_plexaTheme, kObjectKindTheme, CComBSTR(name), theme.Put());
  }
  return theme;
}

bool StartPlexaRoot() {
  const CString themeDir = GetDefaultThemeDir();
  SetCurrentDirectoryW(themeDir);

  g_pPlexaRoot = CreatePlexaObject<IplexaRoot>(CLSID_plexaRoot);
  if (!g_pPlexaRoot || !InitPlexaUIProxy(GetPlexaUIProxyPath(), g_pPlexaRoot)) return false;

  const auto skin = GetPlexaSkin();
  if (!skin || !GetPlexaEngine()) return false;
  // Without its theme a window is plain, but it works.
  skin->LoadTheme(CComBSTR(CombinePath(themeDir, L"theme_Marvolt.xml")));
  return true;
}

CString GetDialogLayoutPath(const wchar_t* file) {
  const CString themeDir = GetDefaultThemeDir();
  return themeDir.IsEmpty() ? CString() : themeDir + L"\\Marvolt\\" + file;
}

CComPtr<IplexaPage> LoadElementFromXml(const CString& path, IplexaContainer* parent) {
  const auto layout =
      g_pPlexaLayout ? g_pPlexaLayout : CreatePlexaObject<IplexaLayout>(CLSID_plexaLayout);
  CComPtr<IplexaPage> page;
  if (layout && parent) layout->LoadElementFromXml(CComBSTR(path), parent, page.Put());
  return page;
}

bool PlexaWindowContent::Load(const CString& path, HWND window) {
  *this = {};
  if (const auto layout = CreatePlexaObject<IplexaLayout>(CLSID_plexaLayout)) {
    layout->LoadWindowFromXml(CComBSTR(path), window, 0, top.Put());
  }
  if (top) top->GetRootElement(root.Put());
  if (!root) top.Release();
  return root != nullptr;
}

void PlexaWindowContent::Show(int mode) const {
  if (!top) return;
  top->Show(mode);
  if (mode == kShowAndFocus) top->Update();
}

void PlexaWindowContent::Update() const {
  if (top) top->Update();
}

BOOL ResolveProxyExports(PlexaProxyExports& exports) {
  auto* getProxy = GetExport<GetPlexaUIProxyFn>(exports.m_hModule, "GetPlexaUIProxy");
  if (!getProxy) return FALSE;
  exports.m_pProxy = getProxy();

  auto* getCompatible = GetExport<GetProxyObjectFn>(exports.m_hModule, "GetMiniUICompatible");
  if (!getCompatible) return FALSE;
  exports.m_pMiniUICompatible = getCompatible();

  if (auto* get = GetExport<GetProxyObjectFn>(exports.m_hModule, "GetChangeSkinManager")) {
    exports.m_pChangeSkinManager = get();
  }
  return exports.m_pProxy && exports.m_pMiniUICompatible;
}

CString GetPlexaUIProxyPath() {
  return GetInstallSubPath(CString(L"Utils\\") + kProxyModule);
}

BOOL InitPlexaUIProxy(const wchar_t* path, IplexaRoot* root) {
  if (g_pPlexaUIProxy) return TRUE;
  if (!path || !root) return FALSE;

  PlexaProxyExports exports(TrustedLoadLibrary(path));
  if (!ResolveProxyExports(exports)) return FALSE;
  g_pPlexaUIProxy = exports.m_pProxy;
  g_pPlexaUIProxy->Init(root);
  return TRUE;
}

int ShowUiMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags, int a,
                     int b) {
  IPlexaMessageBox* box = g_pPlexaUIProxy ? g_pPlexaUIProxy->GetMessageBox() : nullptr;
  return box ? box->Show(owner, text, caption, flags, 0, a, b) : -1;
}
