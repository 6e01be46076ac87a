// The elements of the UI engine (plexas.dll). Everything here belongs to the UI thread.
//
// Ownership: a container holds a reference of each child, and an object that comes back through
// an out parameter carries one for the caller. Texts passed in stay the caller's.
//
// Coordinates: every rectangle is in the client coordinates of the host window. An element that
// moves takes its descendants along, so a subtree can be built around any origin and placed later.
// That is how a list body places its rows, and each row's cells under the header's.
#pragma once

#include <oaidl.h>

#include "sdk/Sdk.h"

namespace plexasUI {

// Events. An element is a connection point container for this dispinterface:
//   1: UINT (UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender)
//   2: LONG (UINT state, UINT previousState, IDispatch* sender)
// Integers travel as VT_UI4, or as VT_UI8 where a pointer needs it. A sink may unadvise, or
// destroy the element or its window, while it is being called.
inline constexpr IID DIID_Iplexa_events = {
    0x186A8A2B, 0x8AA1, 0x4243, {0xA4, 0xEC, 0xD6, 0x08, 0x1C, 0x0B, 0xFC, 0x67}};
constexpr DISPID kEventMessage = 1;
constexpr DISPID kEventStateChanged = 2;

// The messages of event 1:
//   WM_COMMAND  a click; the low word of wParam is the element's id and the high word 0
//   WM_KEYDOWN  Enter in an edit, with VK_RETURN; the host window gets the same message after it
//   WM_NOTIFY   the pointer moved over the element; lParam is an NMHDR with one of these codes
//   WM_DESTROY  the host window is going
constexpr UINT kNotifyOverRow = 0xFFFF;
constexpr UINT kNotifyOverButton = 0xFFF;

// The state word of event 2.
constexpr UINT kStateHot = 0x4;
constexpr UINT kStatePressed = 0x8;
constexpr UINT kStateSelected = 0x10;  // Reported once for each click or choice.

// The style word. An element counts as hidden or disabled when any of its ancestors is.
constexpr DWORD kStyleTransparent = 0x20;
constexpr DWORD kStyleDisabled = 0x400;
constexpr DWORD kStyleBorder = 0x00800000;
constexpr DWORD kStyleClipChildren = 0x08000000;
constexpr DWORD kStyleVisible = 0x10000000;

// The second style word, whose meaning depends on the kind of element.
constexpr DWORD kListHorizontalScroll = 0x1;
constexpr DWORD kComboDropDownList = 0x3;
constexpr DWORD kEditPassword = 0x20;
constexpr DWORD kEditNumber = 0x2000;
constexpr DWORD kButtonImageBeforeText = 0x100;
constexpr DWORD kTextCenterVertically = 0x200;
constexpr DWORD kTextSingleLineEllipsis = 0xC280;
// Alone of the bits above, it breaks the text into lines at words within the element's width.
constexpr DWORD kTextWordBreak = 0x4000;
constexpr DWORD kHeaderColumns = 0x10080;

// In the window style of a host window: the engine draws its content, title bar included.
constexpr DWORD kWindowEngineContent = 0xC000;

// Layout flags: the edges of the parent that an element keeps its distance to when that resizes.
constexpr DWORD kAnchorLeft = 0x1;
constexpr DWORD kAnchorTop = 0x2;
constexpr DWORD kAnchorRight = 0x4;
constexpr DWORD kAnchorBottom = 0x8;
constexpr DWORD kAnchorAll = 0xF;
constexpr DWORD kFillParent = 0x200;

enum ButtonKind : int { kPushButton = 0, kRadioButton = 2, kCheckBox = 3 };
enum CheckState : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

// Names a loaded image for the life of the process; 0 is none.
using ImageId = int;

struct IplexaContainer;
struct IplexaResource;
struct IplexaTheme;
struct IplexaWindow;

struct IplexaFont : IDispatch {
  SDK_UNUSED_SLOTS(7, 3)
  // The engine keeps owning the font.
  STDMETHOD(GetHandle)(HFONT* font) = 0;
};

// What every element can do.
struct IplexaElement : IDispatch {
  SDK_UNUSED_SLOTS(7, 1)
  STDMETHOD(GetTheme)(IplexaTheme** theme, int reserved) = 0;
  SDK_UNUSED_SLOTS(9, 1)
  STDMETHOD(SetId)(int id) = 0;
  STDMETHOD(GetId)(int* id) = 0;
  SDK_UNUSED_SLOTS(12, 1)
  // Shown when the pointer rests on the element, or when the host window gets WM_MOUSEHOVER.
  STDMETHOD(SetToolTip)(BSTR text) = 0;
  SDK_UNUSED_SLOTS(14, 2)
  STDMETHOD(GetRect)(RECT* rect) = 0;
  STDMETHOD(SetRect)(const RECT* rect, BOOL redraw) = 0;
  SDK_UNUSED_SLOTS(18, 3)
  STDMETHOD(SetTabOrder)(int order) = 0;
  STDMETHOD(GetTopElement)(IplexaWindow** top) = 0;
  STDMETHOD(ModifyStyle)(DWORD add, DWORD remove) = 0;
  STDMETHOD(GetStyle)(DWORD* style) = 0;
  SDK_UNUSED_SLOTS(25, 1)
  STDMETHOD(ModifyStyleEx)(DWORD add, DWORD remove) = 0;
  SDK_UNUSED_SLOTS(27, 1)
  STDMETHOD(ModifyState)(DWORD add, DWORD remove, BOOL notify) = 0;
  SDK_UNUSED_SLOTS(29, 2)
  STDMETHOD(SetFlags)(DWORD flags) = 0;
  SDK_UNUSED_SLOTS(32, 3)
  STDMETHOD(GetFont)(IplexaFont** font) = 0;
  SDK_UNUSED_SLOTS(36, 3)
  STDMETHOD(Invalidate)(BOOL now) = 0;
  // With FALSE the element paints nothing more; for one that is about to be taken down.
  STDMETHOD(SetRedraw)(BOOL redraw) = 0;
  STDMETHOD(GetHostWindow)(HWND* window) = 0;
  // The resources of the layout that the element is in.
  STDMETHOD(GetResource)(IplexaResource** resource) = 0;
  STDMETHOD(GetParent)(IplexaContainer** parent) = 0;
  STDMETHOD(SetParent)(IplexaContainer* parent) = 0;
  SDK_UNUSED_SLOTS(45, 2)
  STDMETHOD(GetItemData)(UINT_PTR* data) = 0;
  STDMETHOD(SetItemData)(UINT_PTR data) = 0;
  SDK_UNUSED_SLOTS(49, 9)
};

// A text: labels, cells, links and the items of a drop-down.
struct Iplexa : IplexaElement {
  STDMETHOD(SetText)(BSTR text) = 0;
  STDMETHOD(GetText)(BSTR* text) = 0;
  // With nonzero the element reports clicks and takes the size of its text.
  STDMETHOD(SetNotify)(BOOL notify) = 0;
  SDK_UNUSED_SLOTS(61, 4)
  STDMETHOD(SetTextInset)(int horizontal, int vertical) = 0;
  SDK_UNUSED_SLOTS(66, 5)
  STDMETHOD(SetCursor)(HCURSOR cursor) = 0;
  SDK_UNUSED_SLOTS(72, 1)
  STDMETHOD(SetTheme)(IplexaTheme* theme) = 0;
};

// Later children cover earlier ones.
struct IplexaContainer : IplexaElement {
  SDK_UNUSED_SLOTS(58, 1)
  // `index` is a VT_I4.
  STDMETHOD(GetChild)(const VARIANT* index, IplexaElement** child) = 0;
  STDMETHOD(GetChildCount)(int* count) = 0;
  // Takes the element away from the parent that it had; its rectangle stays.
  STDMETHOD(AppendChild)(IplexaElement* child) = 0;
  STDMETHOD(RemoveChild)(IplexaElement* child) = 0;
  STDMETHOD(RemoveAllChildren)() = 0;
  SDK_UNUSED_SLOTS(64, 2)
  // Among the children, or with `deep` among all descendants. `element` is null when absent.
  STDMETHOD(GetElementById)(int id, BOOL deep, IplexaElement** element) = 0;
  SDK_UNUSED_SLOTS(67, 1)
  STDMETHOD(Relayout)() = 0;
  SDK_UNUSED_SLOTS(69, 2)
};

struct IplexaPanel : IplexaContainer {
  SDK_UNUSED_SLOTS(71, 3)
  STDMETHOD(SetImage)(ImageId background) = 0;
  // The opacity of the panel with all that is in it, 0 to 255.
  STDMETHOD(SetAlpha)(int alpha) = 0;
  STDMETHOD(GetAlpha)(int* alpha) = 0;
};

// The root of what a layout file describes.
struct IplexaPage : IplexaPanel {};

// A check box or radio button has changed its state by the time it reports the click.
struct IplexaButton : IplexaElement {
  STDMETHOD(SetText)(BSTR text) = 0;
  STDMETHOD(GetText)(BSTR* text) = 0;
  SDK_UNUSED_SLOTS(60, 1)
  STDMETHOD(SetKind)(int kind) = 0;
  STDMETHOD(GetKind)(int* kind) = 0;
  STDMETHOD(SetCheck)(int state) = 0;
  STDMETHOD(GetCheck)(short* state) = 0;
  STDMETHOD(SetImage)(ImageId image) = 0;
  SDK_UNUSED_SLOTS(66, 5)
  STDMETHOD(SetCursor)(HCURSOR cursor) = 0;
  SDK_UNUSED_SLOTS(72, 1)
  STDMETHOD(SetTheme)(IplexaTheme* theme) = 0;
};

struct IplexaImage : IplexaElement {
  STDMETHOD(SetImageFile)(BSTR file) = 0;
  SDK_UNUSED_SLOTS(59, 1)
  // `frames` is an array of VT_UI4 with one entry for each frame: its own time, or 0.
  STDMETHOD(SetupAnimation)(int frameMs, int reserved, VARIANT frames) = 0;
  SDK_UNUSED_SLOTS(61, 2)
  STDMETHOD(PlayAnimation)(BOOL play, int reserved) = 0;
  SDK_UNUSED_SLOTS(64, 2)
  STDMETHOD(SetImage)(ImageId image) = 0;
};

struct IplexaEdit : IplexaElement {
  SDK_UNUSED_SLOTS(58, 13)
  STDMETHOD(SetText)(BSTR text) = 0;
  STDMETHOD(GetText)(BSTR* text) = 0;
  SDK_UNUSED_SLOTS(73, 24)
  STDMETHOD(SetMaxLength)(int characters) = 0;
};

struct IplexaProgress : IplexaElement {
  SDK_UNUSED_SLOTS(58, 17)
  STDMETHOD(SetPosition)(int percent) = 0;
};

// The header of a list: one child for each column.
struct IplexaSplitter : IplexaContainer {
  STDMETHOD(ResetColumns)() = 0;
  STDMETHOD(BeginColumn)() = 0;
  STDMETHOD(LayoutColumns)() = 0;
  STDMETHOD(SetColumnCell)(int row, int column, IplexaElement* cell) = 0;
  SDK_UNUSED_SLOTS(75, 2)
  STDMETHOD(SetDefaultColumnWidth)(int width) = 0;
  SDK_UNUSED_SLOTS(78, 1)
  // The length of the line between two columns, and its distance from the top.
  STDMETHOD(SetLineMetrics)(int length, int top) = 0;
  SDK_UNUSED_SLOTS(80, 7)
  STDMETHOD(SetLineWidth)(int width) = 0;
  SDK_UNUSED_SLOTS(88, 3)
  STDMETHOD(SetLineImage)(ImageId image) = 0;
  STDMETHOD(SetBackgroundImage)(ImageId image) = 0;
};

// Implemented by the owner of a list.
struct Iplexa_sort : IUnknown {
  // Negative when row `a` is to stand before row `b`.
  STDMETHOD_(int, Compare)(UINT_PTR first, UINT_PTR second, IplexaElement* a, IplexaElement* b) = 0;
};

// A list body: its children are the rows, which it stacks and scrolls.
struct IplexaList : IplexaContainer {
  SDK_UNUSED_SLOTS(71, 3)
  STDMETHOD(ClearSelection)() = 0;
  // Stable. The two values are handed to each comparison.
  STDMETHOD(Sort)(UINT_PTR first, UINT_PTR second) = 0;
  // The callback is not counted: its owner takes it back with null, or outlives the list.
  STDMETHOD(SetSortCallback)(Iplexa_sort* callback) = 0;
  SDK_UNUSED_SLOTS(77, 2)
  STDMETHOD(SetHeader)(IplexaSplitter* header) = 0;
  STDMETHOD(UpdateView)() = 0;
};

// Also answers IplexaDropDown.
struct IplexaCombo : IplexaElement {
  SDK_UNUSED_SLOTS(58, 13)
  STDMETHOD(SetText)(BSTR text) = 0;
  STDMETHOD(GetText)(BSTR* text) = 0;
  STDMETHOD(ShowDropDown)(BOOL show) = 0;
};

// The content of one window. It lives at least as long as that window.
struct IplexaWindow : IDispatch {
  SDK_UNUSED_SLOTS(7, 3)
  STDMETHOD(GetRootElement)(IplexaContainer** root) = 0;
  SDK_UNUSED_SLOTS(11, 3)
  STDMETHOD(GetWindow)(HWND* window) = 0;
  SDK_UNUSED_SLOTS(15, 10)
  // Lays the content out and has it painted. It follows a show with the focus.
  STDMETHOD(Update)() = 0;
  // Makes the content live: 1 also gives its first edit the focus, and the content is laid out by
  // the Update that follows; 2 leaves the focus alone, and lays the content out and has it painted.
  STDMETHOD(Show)(int mode) = 0;
};
constexpr int kShowAndFocus = 1;
constexpr int kShowOnly = 2;

// The pop-up of a combo box. Its size is the caller's; the engine places it when it opens.
struct IplexaDropDown : IplexaWindow {};

// Numbered properties, which every element has.
struct IplexaAnimation : IUnknown {
  STDMETHOD(GetProperty)(int id, LONG_PTR* value) = 0;
  STDMETHOD(SetProperty)(int id, LONG_PTR value) = 0;
  SDK_UNUSED_SLOTS(5, 1)
  STDMETHOD(SetPropertyEx)(int id, LONG_PTR value) = 0;
};
constexpr int kPropertyRotate = 10000;  // Nonzero: an image's frames are turns of one picture.

// An element that its outer object paints: create CLSID_plexaHost aggregated into an object that
// implements Iplexa_outer.
struct IplexaHost : IplexaContainer {};

struct Iplexa_outer : IUnknown {
  STDMETHOD(Method3)(UINT_PTR, UINT_PTR) = 0;
  STDMETHOD(Method4)(UINT_PTR, UINT_PTR) = 0;
  STDMETHOD(OnPaint)(HDC dc, UINT_PTR reserved) = 0;
  STDMETHOD(OnMouse)(UINT code, UINT_PTR, UINT_PTR, UINT_PTR) = 0;
  // Once, when the element first gets a parent.
  STDMETHOD(OnCreate)(UINT_PTR reserved) = 0;
  STDMETHOD(OnStateChanged)(UINT state, UINT previousState, UINT_PTR reserved) = 0;
  STDMETHOD(Method9)(UINT_PTR) = 0;
  STDMETHOD(Method10)() = 0;
  STDMETHOD(Method11)(UINT_PTR, UINT_PTR) = 0;
  STDMETHOD(Method12)(UINT_PTR, UINT_PTR) = 0;
};
constexpr UINT kMouseLeft = 8;
constexpr UINT kMouseEntered = 32;

// For IplexaRoot::CreatePlexaElement.
inline constexpr CLSID CLSID_plexaText = {
    0xFEC1ABC6, 0x6663, 0x4490, {0xBF, 0xD6, 0x65, 0xCF, 0xAA, 0x0B, 0x0F, 0xDA}};
inline constexpr CLSID CLSID_plexaPanel = {
    0xACE94411, 0xE3FB, 0x44C8, {0xBD, 0x2C, 0xFE, 0x33, 0x03, 0xCC, 0xEB, 0x3B}};
inline constexpr CLSID CLSID_plexaButton = {
    0xCD2416A2, 0x81E2, 0x486B, {0x92, 0x58, 0xE5, 0xC3, 0x0A, 0x07, 0x55, 0xAA}};
inline constexpr CLSID CLSID_plexaImage = {
    0x00073C9D, 0x2E82, 0x437F, {0x91, 0x7A, 0x7A, 0x0C, 0x2C, 0x8F, 0xFC, 0x87}};
inline constexpr CLSID CLSID_plexaEdit = {
    0x8ABF4DD4, 0x7A77, 0x4FFA, {0x8A, 0xDE, 0x8E, 0x99, 0x49, 0x0D, 0x0A, 0xF4}};
inline constexpr CLSID CLSID_plexaList = {
    0xD6D9AC4C, 0x715F, 0x4311, {0xB1, 0xCF, 0xA3, 0x7C, 0x3C, 0x3A, 0x3C, 0x6A}};
inline constexpr CLSID CLSID_plexaSplitter = {
    0x84D1047F, 0x60DD, 0x45D3, {0xB1, 0x6E, 0xE9, 0xDB, 0xCA, 0x45, 0xE5, 0x6A}};
inline constexpr CLSID CLSID_plexaCombo = {
    0x97700E5E, 0x61E6, 0x476E, {0x8C, 0x74, 0xF2, 0x3B, 0x9E, 0x23, 0x41, 0x4F}};

// For the class factory.
inline constexpr CLSID CLSID_plexaHost = {
    0x47EB5A9A, 0x7835, 0x430C, {0x86, 0x8D, 0x1A, 0xF6, 0xD5, 0x49, 0x35, 0x89}};

}  // namespace plexasUI

SDK_INTERFACE_ID(plexasUI::IplexaFont, 0x94A858FF, 0x296A, 0x496B, 0x90, 0x74, 0x24, 0x56, 0xBD,
                 0x96, 0xAA, 0xC3)
SDK_INTERFACE_ID(plexasUI::IplexaElement, 0x05183808, 0x6F3A, 0x46DA, 0x9E, 0xA6, 0xD3, 0x7D, 0xB3,
                 0xEB, 0x39, 0x9B)
SDK_INTERFACE_ID(plexasUI::Iplexa, 0xA61FD988, 0xB1D0, 0x4327, 0x87, 0x0A, 0x75, 0xBC, 0x4F, 0xE9,
                 0xD7, 0x93)
SDK_INTERFACE_ID(plexasUI::IplexaContainer, 0x75090732, 0xB6F7, 0x4B59, 0xA4, 0xE7, 0xF2, 0xC9,
                 0x73, 0x36, 0x2E, 0x27)
SDK_INTERFACE_ID(plexasUI::IplexaPanel, 0xED5A6252, 0xF449, 0x45E9, 0x82, 0x5E, 0xC2, 0x7E, 0x98,
                 0xA2, 0x63, 0x59)
SDK_INTERFACE_ID(plexasUI::IplexaPage, 0xAA5FC180, 0x68D6, 0x4A96, 0xB3, 0xDF, 0x8F, 0xE7, 0x38,
                 0x6F, 0xE6, 0xD6)
SDK_INTERFACE_ID(plexasUI::IplexaButton, 0x7E5A87F0, 0xCA8F, 0x4732, 0xA2, 0xF1, 0x0E, 0x99, 0x03,
                 0xA6, 0x57, 0x0F)
SDK_INTERFACE_ID(plexasUI::IplexaImage, 0xEA8C5503, 0x10CF, 0x45DE, 0x8F, 0x20, 0x1E, 0x0D, 0x98,
                 0xEC, 0x6A, 0x09)
SDK_INTERFACE_ID(plexasUI::IplexaEdit, 0x573221BD, 0xE7FD, 0x4D89, 0xB7, 0x68, 0x9B, 0xE5, 0x8D,
                 0x29, 0xAE, 0x82)
SDK_INTERFACE_ID(plexasUI::IplexaProgress, 0x14573334, 0x6831, 0x45C0, 0x85, 0x66, 0x6A, 0x28, 0x0C,
                 0x9A, 0x06, 0x64)
SDK_INTERFACE_ID(plexasUI::IplexaSplitter, 0x7B72D435, 0xBABE, 0x44DC, 0xA9, 0xA5, 0xBA, 0xE8, 0x47,
                 0x42, 0x00, 0xEF)
SDK_INTERFACE_ID(plexasUI::Iplexa_sort, 0x2DE1A25D, 0x861D, 0x4599, 0xBF, 0x43, 0xC5, 0xAB, 0x55,
                 0x40, 0x62, 0x15)
SDK_INTERFACE_ID(plexasUI::IplexaList, 0x92F9B2A2, 0xAF10, 0x49A2, 0xBC, 0xEA, 0x0A, 0xC6, 0x9E,
                 0x4C, 0x71, 0x32)
SDK_INTERFACE_ID(plexasUI::IplexaCombo, 0xEFE06A1A, 0x27FA, 0x4424, 0x8D, 0xC6, 0x38, 0x88, 0x86,
                 0x4D, 0xB9, 0xE0)
SDK_INTERFACE_ID(plexasUI::IplexaWindow, 0xFEC4A485, 0x7717, 0x4527, 0xB4, 0xF6, 0x87, 0x6B, 0x6D,
                 0x0A, 0x2E, 0x9D)
SDK_INTERFACE_ID(plexasUI::IplexaDropDown, 0x3FD96BBB, 0x065E, 0x4DCA, 0xAF, 0xF4, 0x06, 0xEB, 0xE0,
                 0xAE, 0xE0, 0x7A)
SDK_INTERFACE_ID(plexasUI::IplexaAnimation, 0xBCFCD9C0, 0x660A, 0x4190, 0x82, 0x37, 0xC6, 0x7C,
                 0x94, 0x7D, 0x11, 0x28)
SDK_INTERFACE_ID(plexasUI::IplexaHost, 0x528E2894, 0x58CF, 0x4980, 0xA0, 0x13, 0xB1, 0xF5, 0x95,
                 0x66, 0xE2, 0x6F)
SDK_INTERFACE_ID(plexasUI::Iplexa_outer, 0x3087182D, 0xB693, 0x4B01, 0xA5, 0x83, 0x86, 0x59, 0xFC,
                 0x64, 0x35, 0xCA)
