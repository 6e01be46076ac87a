#pragma once

#include "platform/window/String.h"
#include "sdk/VersionLibraries.h"

// VirusLibVer.dll. UI thread. Its object is never released: at exit the library goes before we do.
class VirusLibVerHolder {
 public:
  static VirusLibVerHolder& GetInstance();

  // Until it succeeds, every call tries again.
  BOOL Load();

  // In decimal seconds since 1970; empty without the library.
  CString GetLibVersion() { return Load() ? m_pVersion->GetLibVersion() : nullptr; }

 private:
  IVirusLibVer* m_pVersion = nullptr;
};
