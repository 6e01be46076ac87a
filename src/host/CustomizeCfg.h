// The product's title and logos, as a reseller may have customized them. UI thread.
#pragma once

#include "platform/window/String.h"
#include "sdk/plexa/Proxy.h"

// The customization object of the UI proxy library; null while that is not loaded.
IOrvCustomizine* GetOrvCustomizine();

// Hands the object the installation's customization file, or null when there is none.
void LoadCustomizationFile(IOrvCustomizine& customization, const CString& installDir);

CString GetDefaultTitle();
CString GetDefaultLogoPath();

// Every look-up answers the empty text when there is no customization or no such key.
class CustomizeCfg {
 public:
  static CustomizeCfg& Instance();

  CustomizeCfg() { Load(); }
  void Load();

  CString GetFilePath(const wchar_t* key) const;
  CString GetText(const wchar_t* key) const;
  CString GetEntLogo() const { return GetFilePath(L"ent_logo"); }

  // These two fall back to the product's own.
  CString GetMainTitle() const;
  CString GetMainLogo() const;

 private:
  IOrvCustomizine* m_pCustomization = nullptr;
};
