/*
 * Creates the library's version object on first demand and keeps it for later calls. m_pVersion
 * doubles as the mark of success, so no separate flag is needed.
 */
#include "update/version/VirusLibVerHolder.h"

#include "host/Paths.h"
#include "host/Singleton.h"
#include "host/loader/TrustedLoader.h"

VirusLibVerHolder& VirusLibVerHolder::GetInstance() {
  return Singleton<VirusLibVerHolder>::Instance();
}

BOOL VirusLibVerHolder::Load() {
  if (m_pVersion) return TRUE;

  const HMODULE library =
      TrustedLoadLibrary(ReadAppPathsInstallDir() + L"\\ZizAvazoz\\VirusLibVer.dll");
  if (auto* create = GetExport<CreateVirusLibVerFn>(library, "CreateInstance")) {
    m_pVersion = create();
  }
  return m_pVersion != nullptr;
}
