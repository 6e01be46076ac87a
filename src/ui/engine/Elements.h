// The frequent operations on elements. UI thread. A null element is never an error: the step is
// skipped, and a question gets the empty answer.
#pragma once

#include "platform/window/String.h"
#include "ui/engine/Plexa.h"

// The element under `parent` as that interface; null when it is absent or of another kind.
template <class Interface = IplexaElement>
CComPtr<Interface> GetElementById(IplexaContainer* parent, int id, bool deep = true) {
  CComPtr<IplexaElement> found;
  if (parent) parent->GetElementById(id, deep, found.Put());
  return QueryAs<Interface>(found);
}

// The same by position. Null too when `parent` is no container.
template <class Interface = IplexaElement>
CComPtr<Interface> GetChildElement(IplexaElement* parent, int index) {
  VARIANT position{};
  position.vt = VT_I4;
  position.lVal = index;
  CComPtr<IplexaElement> found;
  if (const auto container = QueryAs<IplexaContainer>(parent))
    container->GetChild(&position, found.Put());
  return QueryAs<Interface>(found);
}

int GetChildCount(IplexaContainer* parent);
CComPtr<IplexaContainer> GetParentElement(IplexaElement* element);

// `element` may be the sender of an event.
int GetElementId(IUnknown* element);

HRESULT SetElementVisible(IplexaElement* element, BOOL show);
void SetElementEnabled(IplexaElement* element, BOOL enable);

// Its own visible bit; the second also asks that it lies within ancestors that are all visible.
BOOL IsElementVisible(IplexaElement* element);
BOOL IsElementShown(IplexaElement* element);

RECT GetElementRect(IplexaElement* element);
void SetElementRect(IplexaElement* element, const RECT& rect);
void RedrawElement(IplexaElement* element, BOOL now = FALSE);
HWND GetElementWindow(IplexaElement* element);

// Where the cursor is, in the coordinates of the element's rectangle, also on a scaled window.
POINT GetCursorPoint(IplexaElement* element);

// For texts, buttons, edits and combo boxes alike. The setter redraws, at once when told so.
void SetElementText(IplexaElement* element, const wchar_t* text, BOOL redrawNow = FALSE);
CString GetElementText(IplexaElement* element);

// For texts and buttons alike.
void SetElementTheme(IplexaElement* element, IplexaTheme* theme);

// For images, buttons and panels alike.
void SetElementImage(IplexaElement* element, ImageId image);

bool IsElementChecked(IplexaButton* button);
void SetElementChecked(IplexaButton* button, bool checked);

// These look at any depth, redraw, and answer whether there was something to do.
BOOL SetElementThemeById(IplexaContainer* parent, int id, IplexaTheme* theme);
BOOL SetElementTextById(IplexaContainer* parent, int id, const wchar_t* text);
BOOL SetElementPictureById(IplexaContainer* parent, int id, ImageId image);

HRESULT SetEditText(IplexaEdit* edit, const wchar_t* text);
CString GetEditText(IplexaEdit* edit);

// In pixels, in the element's font.
int MeasureTextWidth(IplexaElement* element, const CString& text);

// With a null font: in the device context's own.
SIZE MeasureText(HWND window, HFONT font, const CString& text);
