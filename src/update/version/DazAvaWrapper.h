#pragma once

#include "platform/window/String.h"

// The family's version library, Dazava.dll. UI thread. Without it, or without one of its exports,
// a text is empty and the product is no beta.
class CDazAvaWrapper {
 public:
  static CDazAvaWrapper* GetInstance();

  // The library stays loaded; until it is, every call tries again.
  BOOL Load();

  CString GetSafeSubTitle() const { return GetText("GetSafeSubTitle"); }
  CString GetExTitle() const { return GetText("GetExTitleW"); }
  bool IsBetaVersion() const;

 private:
  CString GetText(const char* name) const;

  HMODULE m_hModule = nullptr;
};
