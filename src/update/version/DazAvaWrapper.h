#pragma once

#include "platform/window/String.h"
#include "sdk/VersionLibraries.h"

// The family's version library, Dazava.dll. UI thread. Without it, or without one of its exports,
// a text is empty and the product is no beta.
class CDazAvaWrapper {
 public:
  // What the library offers, null where it lacks an export. The program asks only for the
  // subtitle, the wide extra title and whether this is a beta.
  struct Exports {
    GetProductTextFn* getSafeSubTitle = nullptr;
    FARPROC getGalethVersion = nullptr;
    FARPROC getRazIdorVersion = nullptr;
    IsBetaVersionFn* isBetaVersion = nullptr;
    FARPROC getExTitleA = nullptr;
    GetProductTextFn* getExTitleW = nullptr;
  };

  static CDazAvaWrapper* GetInstance();

  // The library stays loaded, and its exports are looked up then; until it is, every call tries
  // again.
  BOOL Load();
  const Exports& GetExports() const { return m_exports; }

  CString GetSafeSubTitle() const { return GetText(m_exports.getSafeSubTitle); }
  CString GetExTitle() const { return GetText(m_exports.getExTitleW); }
  bool IsBetaVersion() const { return m_exports.isBetaVersion && m_exports.isBetaVersion(); }

 private:
  static CString GetText(GetProductTextFn* get);

  Exports m_exports;
  BOOL m_bLoaded = FALSE;
};
