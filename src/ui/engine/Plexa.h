// Reaching the UI engine without registering anything with the system. UI thread.
//
// At process exit the engine is unloaded before this library. An object that lives until then must
// have let go of its elements by the time its window is gone.
#pragma once

#include "platform/window/ComPtr.h"
#include "sdk/plexa/Engine.h"
#include "sdk/plexa/Proxy.h"

// The engine's vocabulary is the toolkit's own.
using namespace plexasUI;

// The main window and the stand-alone dialogs replace these; pages and lists build on them.
extern CComPtr<IplexaRoot> g_pPlexaRoot;
extern CComPtr<IplexaLayout> g_pPlexaLayout;
extern CComPtr<IplexaResource> g_pPlexaResource;

// Set once, never released.
extern IPlexaUIProxy* g_pPlexaUIProxy;

// At shut-down, while the engine is still there.
void ReleasePlexaGlobals();

// The class-factory entry of an engine library that is already loaded; null when it is not.
struct PlexaClassLoader {
  explicit PlexaClassLoader(const wchar_t* moduleName = kEngineModule);

  DllGetClassObjectFn* m_pfnDllGetClassObject;
};

HRESULT CreatePlexaObject(const PlexaClassLoader& loader, REFCLSID classId, REFIID iid, void** out,
                          IUnknown* outer = nullptr);

// Null on failure.
template <class Interface>
CComPtr<Interface> CreatePlexaObject(REFCLSID classId, IUnknown* outer = nullptr) {
  CComPtr<Interface> object;
  CreatePlexaObject(PlexaClassLoader(), classId, __uuidof(Interface), object.PutVoid(), outer);
  return object;
}

// A new element in the theme of that name; null on failure, and without a root object.
template <class Interface>
CComPtr<Interface> CreatePlexaElement(REFCLSID classId, const wchar_t* style) {
  CComPtr<Interface> element;
  if (g_pPlexaRoot) {
    g_pPlexaRoot->CreatePlexaElement(classId, __uuidof(Interface), CComBSTR(style),
                                     element.PutVoid());
  }
  return element;
}

// The services of the root object, and the theme of that name. Null without a root object.
CComPtr<IplexaEngine> GetPlexaEngine();
CComPtr<IplexaSkin> GetPlexaSkin();
CComPtr<IplexaTheme> CreatePlexaTheme(const wchar_t* name);

// A new root object in g_pPlexaRoot, the UI proxy initialised with it, and the product's theme
// loaded: how every window that may be the process's first begins.
bool StartPlexaRoot();

// A file of the dialogs' layout folder, as "LoginDlg.xml".
CString GetDialogLayoutPath(const wchar_t* file);

// Builds a layout file as the last child of `parent`; null on failure.
CComPtr<IplexaPage> LoadElementFromXml(const CString& path, IplexaContainer* parent);

// The content of one window.
struct PlexaWindowContent {
  // False, with both null, when the layout cannot be built.
  bool Load(const CString& path, HWND window);

  // `mode` is kShowAndFocus, after which the content is laid out, or kShowOnly, which lays it out
  // in the same call.
  void Show(int mode) const;
  // Lays the content out again and has it painted.
  void Update() const;

  CComPtr<IplexaWindow> top;
  CComPtr<IplexaContainer> root;
};

struct PlexaProxyExports {
  explicit PlexaProxyExports(HMODULE module) : m_hModule(module) {}

  HMODULE m_hModule;
  IUnknown* m_pMiniUICompatible = nullptr;
  IPlexaUIProxy* m_pProxy = nullptr;
  IUnknown* m_pChangeSkinManager = nullptr;
};

// TRUE when the library has both the proxy and the compatibility object.
BOOL ResolveProxyExports(PlexaProxyExports& exports);

CString GetPlexaUIProxyPath();

// Only the first success has an effect.
BOOL InitPlexaUIProxy(const wchar_t* path, IplexaRoot* root);

// With the flags and results of MessageBoxW; -1, and no box, without the proxy. It pumps messages:
// the caller's window, page or list may be gone when it returns.
int ShowUiMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags, int a = 0,
                     int b = 0);

constexpr wchar_t kCaptionTip[] = L"提示";
constexpr wchar_t kCaptionError[] = L"错误";
