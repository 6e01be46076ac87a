#include "ui/engine/Elements.h"

#include "platform/window/Handles.h"

namespace {

// Calls `use` with the first of the interfaces that the element has.
template <class... Interfaces, class Use>
void AsAnyOf(IplexaElement* element, Use use) {
  const auto tryAs = [&](const auto& typed) {
    if (typed) use(typed);
    return typed != nullptr;
  };
  (tryAs(QueryAs<Interfaces>(element)) || ...);
}

}  // namespace

int GetChildCount(IplexaContainer* parent) {
  int count = 0;
  if (parent) parent->GetChildCount(&count);
  return count;
}

CComPtr<IplexaContainer> GetParentElement(IplexaElement* element) {
  CComPtr<IplexaContainer> parent;
  if (element) element->GetParent(parent.Put());
  return parent;
}

int GetElementId(IUnknown* element) {
  int id = 0;
  if (const auto typed = QueryAs<IplexaElement>(element)) typed->GetId(&id);
  return LOWORD(id);
}

HRESULT SetElementVisible(IplexaElement* element, BOOL show) {
  if (!element) return S_OK;
  return show ? element->ModifyStyle(kStyleVisible, 0) : element->ModifyStyle(0, kStyleVisible);
}

void SetElementEnabled(IplexaElement* element, BOOL enable) {
  if (!element) return;
  if (enable) {
    element->ModifyStyle(0, kStyleDisabled);
    element->ModifyState(0, kStateHot | kStatePressed, FALSE);
  } else {
    element->ModifyStyle(kStyleDisabled, 0);
  }
  element->Invalidate(FALSE);
}

BOOL IsElementVisible(IplexaElement* element) {
  DWORD style = 0;
  if (element) element->GetStyle(&style);
  return (style & kStyleVisible) != 0;
}

BOOL IsElementShown(IplexaElement* element) {
  if (!IsElementVisible(element)) return FALSE;
  const auto parent = GetParentElement(element);
  if (!parent) return TRUE;

  const RECT own = GetElementRect(element);
  const RECT around = GetElementRect(parent);
  RECT common;
  return IntersectRect(&common, &own, &around) && IsElementShown(parent);
}

RECT GetElementRect(IplexaElement* element) {
  RECT rect{};
  if (element) element->GetRect(&rect);
  return rect;
}

void SetElementRect(IplexaElement* element, const RECT& rect) {
  if (element) element->SetRect(&rect, TRUE);
}

void RedrawElement(IplexaElement* element, BOOL now) {
  if (element) element->Invalidate(now);
}

HWND GetElementWindow(IplexaElement* element) {
  HWND window = nullptr;
  if (element) element->GetHostWindow(&window);
  return window;
}

POINT GetCursorPoint(IplexaElement* element) {
  const HWND window = GetElementWindow(element);
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);

  // The root fills the window, so the two give the scale.
  CComPtr<IplexaElement> root = element;
  while (const auto parent = GetParentElement(root)) {
    root = parent;
  }
  const RECT logical = GetElementRect(root);
  RECT physical{};
  if (!GetClientRect(window, &physical) || IsRectEmpty(&physical)) return point;
  return {MulDiv(point.x, logical.right, physical.right),
          MulDiv(point.y, logical.bottom, physical.bottom)};
}

void SetElementText(IplexaElement* element, const wchar_t* text, BOOL redrawNow) {
  AsAnyOf<Iplexa, IplexaButton, IplexaEdit, IplexaCombo>(element, [&](const auto& typed) {
    typed->SetText(CComBSTR(text));
    typed->Invalidate(redrawNow);
  });
}

CString GetElementText(IplexaElement* element) {
  CComBSTR text;
  AsAnyOf<Iplexa, IplexaButton, IplexaEdit, IplexaCombo>(
      element, [&](const auto& typed) { typed->GetText(text.Put()); });
  return text.ToString();
}

void SetElementTheme(IplexaElement* element, IplexaTheme* theme) {
  if (!theme) return;
  AsAnyOf<Iplexa, IplexaButton>(element, [&](const auto& typed) { typed->SetTheme(theme); });
}

void SetElementImage(IplexaElement* element, ImageId image) {
  AsAnyOf<IplexaImage, IplexaButton, IplexaPanel>(
      element, [&](const auto& typed) { typed->SetImage(image); });
}

bool IsElementChecked(IplexaButton* button) {
  short state = kUnchecked;
  if (button) button->GetCheck(&state);
  return state != kUnchecked;
}

void SetElementChecked(IplexaButton* button, bool checked) {
  if (button) button->SetCheck(checked ? kChecked : kUnchecked);
}

BOOL SetElementThemeById(IplexaContainer* parent, int id, IplexaTheme* theme) {
  const auto element = GetElementById(parent, id);
  if (!element || !theme) return FALSE;
  SetElementTheme(element, theme);
  RedrawElement(element);
  return TRUE;
}

BOOL SetElementTextById(IplexaContainer* parent, int id, const wchar_t* text) {
  const auto element = GetElementById(parent, id);
  SetElementText(element, text, TRUE);
  return element != nullptr;
}

BOOL SetElementPictureById(IplexaContainer* parent, int id, ImageId image) {
  const auto element = GetElementById(parent, id);
  SetElementImage(element, image);
  RedrawElement(element, TRUE);
  return element != nullptr;
}

HRESULT SetEditText(IplexaEdit* edit, const wchar_t* text) {
  return edit ? edit->SetText(CComBSTR(text)) : E_POINTER;
}

CString GetEditText(IplexaEdit* edit) {
  return GetElementText(edit);
}

int MeasureTextWidth(IplexaElement* element, const CString& text) {
  if (!element) return 0;
  CComPtr<IplexaFont> font;
  HFONT handle = nullptr;
  element->GetFont(font.Put());
  if (font) font->GetHandle(&handle);
  return MeasureText(GetElementWindow(element), handle, text).cx;
}

SIZE MeasureText(HWND window, HFONT font, const CString& text) {
  SIZE size{};
  const CClientDC dc(window);
  if (!dc) return size;

  const CSelectedObject selected(dc.get(), font);
  GetTextExtentPoint32W(dc.get(), text, text.GetLength(), &size);
  return size;
}
