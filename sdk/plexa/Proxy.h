// PlexaUIProxy.dll: the product-facing side of the UI engine. Its objects live as long as the
// library and belong to the UI thread. Buffer sizes are in characters.
#pragma once

#include <unknwn.h>

#include "sdk/Sdk.h"

namespace plexasUI {
struct IplexaResource;
struct IplexaRoot;
}  // namespace plexasUI

struct IPlexaMessageBox {
  SDK_UNUSED_SLOTS(0, 2)
  // Modal, with the flags and results of MessageBoxW. Without an owner it belongs to the thread's
  // active window. WM_CLOSE, WM_QUIT and the end of its owner close it as Escape does.
  STDMETHOD_(int, Show)
  (HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags, int, int, int) = 0;
};

struct IPlexaUIProxy : IUnknown {
  SDK_UNUSED_SLOTS(3, 1)
  STDMETHOD_(BOOL, Init)(plexasUI::IplexaRoot* root) = 0;
  // The folder of all themes, and the name of the one in use.
  STDMETHOD_(BOOL, GetThemesFolder)(wchar_t* folder, int size) = 0;
  STDMETHOD_(BOOL, GetThemeName)(wchar_t* name, int size) = 0;
  // FALSE when there is no skin at that position.
  STDMETHOD_(BOOL, SelectSkin)(int index) = 0;
  // The folder that relative layout paths start from.
  STDMETHOD_(BOOL, GetUiRoot)(wchar_t* folder, int size) = 0;
  STDMETHOD_(IPlexaMessageBox*, GetMessageBox)() = 0;
};

struct IOrvCustomizeItem : IUnknown {
  STDMETHOD_(BOOL, IsShown)() = 0;
  STDMETHOD_(int, GetNumber)() = 0;
  STDMETHOD_(BOOL, GetText)(wchar_t* text, int size) = 0;
};

// A reseller's titles, logos and links.
struct IOrvCustomizine : IUnknown {
  // Null means that there is no customization file.
  STDMETHOD_(BOOL, Load)(const wchar_t* file) = 0;
  STDMETHOD_(BOOL, IsActive)() = 0;
  SDK_UNUSED_SLOTS(5, 2)
  STDMETHOD_(BOOL, GetFilePath)(const wchar_t* key, wchar_t* path, int size, int reserved) = 0;
  // Null when there is none; valid until the next Load.
  STDMETHOD_(IOrvCustomizeItem*, FindItem)(const wchar_t* key) = 0;
};

struct IPlexaSmartInitializer {
  // Loads the engine module.
  STDMETHOD_(BOOL, Initialize)() = 0;
  SDK_UNUSED_SLOTS(1, 2)
  STDMETHOD_(HMODULE, GetEngineModule)() = 0;
  SDK_UNUSED_SLOTS(4, 6)
  STDMETHOD_(IPlexaUIProxy*, GetUIProxy)() = 0;
  STDMETHOD(GetResource)(plexasUI::IplexaResource** resource) = 0;
  SDK_UNUSED_SLOTS(12, 4)
  STDMETHOD_(IOrvCustomizine*, GetCustomization)() = 0;
};

// A proxy need not have the next two.
struct IPlexaSkinTarget : IUnknown {
  SDK_UNUSED_SLOTS(3, 1)
  STDMETHOD_(BOOL, ChangeSkin)(const wchar_t* name) = 0;
};

struct IPlexaImageObject : IUnknown {
  STDMETHOD_(BOOL, LoadFile)(const wchar_t* path, int reserved) = 0;
  STDMETHOD_(BOOL, LoadMemory)(const void* bytes, int length, int reserved) = 0;
};

constexpr wchar_t kProxyModule[] = L"PlexaUIProxy.dll";

// The exports of these names.
using GetSmartInitializerFn = IPlexaSmartInitializer*();
using GetOrvCustomizineFn = IOrvCustomizine*();
using CreateImageStaticObjectFn = IPlexaImageObject*(DWORD parameter);
using GetPlexaUIProxyFn = IPlexaUIProxy*();

// Exports "GetMiniUICompatible" and "GetChangeSkinManager": objects that we never call.
using GetProxyObjectFn = IUnknown*();
