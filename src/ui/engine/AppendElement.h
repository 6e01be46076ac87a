// Building elements in code. UI thread.
#pragma once

#include "ui/engine/Plexa.h"

template <class Interface>
constexpr const CLSID* kElementClass = nullptr;
template <>
inline constexpr const CLSID* kElementClass<Iplexa> = &CLSID_plexaText;
template <>
inline constexpr const CLSID* kElementClass<IplexaPanel> = &CLSID_plexaPanel;
template <>
inline constexpr const CLSID* kElementClass<IplexaButton> = &CLSID_plexaButton;
template <>
inline constexpr const CLSID* kElementClass<IplexaImage> = &CLSID_plexaImage;
template <>
inline constexpr const CLSID* kElementClass<IplexaEdit> = &CLSID_plexaEdit;
template <>
inline constexpr const CLSID* kElementClass<IplexaList> = &CLSID_plexaList;
template <>
inline constexpr const CLSID* kElementClass<IplexaSplitter> = &CLSID_plexaSplitter;
template <>
inline constexpr const CLSID* kElementClass<IplexaCombo> = &CLSID_plexaCombo;

// A new element in the theme of that name, as the last child of `parent`. Null on failure, and for
// a null parent.
template <class Interface>
CComPtr<Interface> AppendElement(IplexaContainer* parent, const wchar_t* style, const RECT& rect) {
  static_assert(kElementClass<Interface> != nullptr);
  if (!parent) return nullptr;
  auto element = CreatePlexaElement<Interface>(*kElementClass<Interface>, style);
  if (!element) return nullptr;
  element->SetRect(&rect, TRUE);
  if (FAILED(parent->AppendChild(element))) return nullptr;
  return element;
}
