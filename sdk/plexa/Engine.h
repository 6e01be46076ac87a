// The objects of the UI engine (plexas.dll) that make elements. They come from its export
// "DllGetClassObject", need no registration, and belong to the UI thread.
#pragma once

#include "sdk/plexa/Elements.h"

namespace plexasUI {

// The look of an element, known to the theme by its name.
struct IplexaTheme : IDispatch {
  STDMETHOD(GetName)(BSTR* name) = 0;
  SDK_UNUSED_SLOTS(8, 1)
  // `size` is in points.
  STDMETHOD(SetFont)(BSTR face, int size, BOOL bold, BOOL italic, BOOL underline) = 0;
  SDK_UNUSED_SLOTS(10, 6)
  STDMETHOD(SetBackground)(COLORREF color, BOOL opaque) = 0;
  SDK_UNUSED_SLOTS(17, 3)
  STDMETHOD(SetTextColor)(COLORREF color) = 0;
  SDK_UNUSED_SLOTS(21, 1)
  STDMETHOD(SetStateColors)(COLORREF hot, COLORREF pressed, COLORREF disabled) = 0;
};

// The texts ("IDS_" keys) and images ("IDI_" keys) of a layout or theme file. A missing key gives
// an empty text or image 0.
struct IplexaResource : IDispatch {
  STDMETHOD(GetString)(BSTR key, BSTR* text) = 0;
  SDK_UNUSED_SLOTS(8, 1)
  // For an image key: the name under which the skin storage or the file system has the image.
  STDMETHOD(GetText)(BSTR key, BSTR* text) = 0;
  SDK_UNUSED_SLOTS(10, 2)
  STDMETHOD(Load)(int reserved, BSTR file) = 0;
  SDK_UNUSED_SLOTS(13, 5)
  STDMETHOD(GetImage)(BSTR key, ImageId* image) = 0;
};

struct IplexaLayout : IDispatch {
  // Builds the layout as the content of an existing window, which takes the layout's size.
  STDMETHOD(LoadWindowFromXml)(BSTR file, HWND window, int reserved, IplexaWindow** top) = 0;
  SDK_UNUSED_SLOTS(8, 3)
  // Builds the layout as the last child of `parent`, placed relative to its top left corner.
  STDMETHOD(LoadElementFromXml)(BSTR file, IplexaContainer* parent, IplexaPage** root) = 0;
};

constexpr int kObjectKindPicture = 2;
constexpr int kObjectKindBrush = 9;
constexpr int kObjectKindTheme = 11;

// Also answers IplexaSkin.
struct IplexaEngine : IUnknown {
  STDMETHOD(FindObject)(int kind, BSTR name, IUnknown** object) = 0;
  SDK_UNUSED_SLOTS(4, 3)
  // The theme of that name; a plain one is made and given the name when there is none yet.
  STDMETHOD(CreateTheme)(REFCLSID classId, int kind, BSTR name, IplexaTheme** theme) = 0;
};

struct IplexaSkin : IUnknown {
  STDMETHOD(LoadTheme)(BSTR file) = 0;
  SDK_UNUSED_SLOTS(4, 9)
  // Where the layouts of a window look for a key that they lack. Those attached to null or to the
  // desktop window serve all windows.
  STDMETHOD(AttachResource)(HWND window, IplexaResource* resource) = 0;
};

// Themes and images are the process's, not a root's: making a new root leaves the elements of an
// old one working.
struct IplexaRoot : IUnknown {
  // The element is visible and enabled, and has neither parent nor size. `style` names its theme.
  STDMETHOD(CreatePlexaElement)(REFCLSID classId, REFIID iid, BSTR style, void** element) = 0;
  SDK_UNUSED_SLOTS(4, 1)
  STDMETHOD(GetSkin)(IplexaSkin** skin) = 0;
  STDMETHOD(GetEngine)(IplexaEngine** engine) = 0;
};

inline constexpr CLSID CLSID_plexaRoot = {
    0x58E1F4B8, 0x8BD3, 0x4AA0, {0xBB, 0xE8, 0x5E, 0x46, 0xAC, 0x01, 0xA0, 0xCE}};
inline constexpr CLSID CLSID_plexaLayout = {
    0x36D87C72, 0xB695, 0x4A0D, {0x94, 0xA1, 0xD3, 0x3C, 0x38, 0x54, 0x75, 0xCA}};
inline constexpr CLSID CLSID_plexaResource = {
    0x27CA8633, 0x8455, 0x457E, {0x91, 0x8F, 0xEE, 0x67, 0x23, 0xBF, 0x67, 0x05}};
inline constexpr CLSID CLSID_plexaTheme = {
    0x2F8CB637, 0x6AAB, 0x4AA5, {0x96, 0x74, 0x27, 0x99, 0x30, 0x14, 0xC8, 0x53}};
inline constexpr CLSID CLSID_plexaPicture = {
    0x8B181F14, 0x675F, 0x4D3E, {0xB5, 0xB5, 0x46, 0x78, 0x91, 0xA1, 0x4E, 0x42}};
inline constexpr CLSID CLSID_plexaBrush = {
    0x86C815CF, 0xAAD2, 0x43E8, {0x95, 0x30, 0x42, 0x01, 0xE3, 0x2A, 0x60, 0x27}};

// From the export "GetPerformanceEvaluation", which an engine need not have.
struct IPerformanceEvaluation {
  SDK_UNUSED_SLOTS(0, 1)
  virtual int GetLevel() = 0;
};

constexpr wchar_t kEngineModule[] = L"plexas.dll";

// Export "DllGetClassObject".
using DllGetClassObjectFn = HRESULT WINAPI(REFCLSID classId, REFIID iid, void** out);

// Export "set_dpi_strategy": the size of everything in percent, for small screens.
using SetDpiStrategyFn = void(int horizontal, int vertical, int enable);

// Exports "GetFileLengthFromStorage" (below 1 when it lacks the name) and "GetFileDataFromStorage".
using GetFileLengthFromStorageFn = int(const wchar_t* name);
using GetFileDataFromStorageFn = BOOL(const wchar_t* name, void* buffer, int length);

}  // namespace plexasUI

SDK_INTERFACE_ID(plexasUI::IplexaTheme, 0x2F8CB637, 0x6AAB, 0x4AA5, 0x96, 0x74, 0x27, 0x99, 0x30,
                 0x14, 0xC8, 0x53)
SDK_INTERFACE_ID(plexasUI::IplexaResource, 0x2687326B, 0x85E5, 0x47C0, 0x82, 0x61, 0x59, 0xED, 0x94,
                 0x51, 0x1B, 0x7B)
SDK_INTERFACE_ID(plexasUI::IplexaLayout, 0x14F35D78, 0x373D, 0x4321, 0xB0, 0x75, 0x80, 0x53, 0xFF,
                 0xEB, 0x69, 0x76)
SDK_INTERFACE_ID(plexasUI::IplexaEngine, 0x252673A7, 0x56AD, 0x460F, 0x90, 0x83, 0x9D, 0xE2, 0x17,
                 0x97, 0x6B, 0x65)
SDK_INTERFACE_ID(plexasUI::IplexaSkin, 0x6E28C493, 0xDF21, 0x48CA, 0xA7, 0x50, 0xDE, 0x70, 0x66,
                 0x4A, 0xB2, 0x13)
SDK_INTERFACE_ID(plexasUI::IplexaRoot, 0x3EF72492, 0x42FE, 0x427D, 0x96, 0x39, 0x5F, 0xDA, 0x57,
                 0x07, 0x0B, 0x0F)
