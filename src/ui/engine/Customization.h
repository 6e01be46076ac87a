// The UI proxy's folders and the reseller's single items. UI thread. What is missing is empty.
#pragma once

#include <optional>

#include "ui/engine/Plexa.h"

CString GetCurrentThemeName();

// A file of the theme in use; a null `relative` gives its folder.
CString GetCurrentThemePath(const wchar_t* relative = nullptr);

// What is not customized is shown, and has the number 0.
bool IsCustomItemShown(const wchar_t* name);
int GetCustomItemNumber(const wchar_t* name);

// Hides the element when the item of that name says so.
void ApplyCustomItem(const wchar_t* name, IplexaElement* element);

CString GetSettingConfigPath();

// A picture that leads to a web page.
struct CustomLink {
  CString address;
  CString picture;
};

// Nothing unless the address is a plain web address and the picture exists.
std::optional<CustomLink> GetCustomLink(const wchar_t* addressKey, const wchar_t* pictureKey);
