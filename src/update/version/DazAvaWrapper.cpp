#include "update/version/DazAvaWrapper.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "sdk/VersionLibraries.h"

CDazAvaWrapper* CDazAvaWrapper::GetInstance() {
  static CDazAvaWrapper instance;
  return &instance;
}

BOOL CDazAvaWrapper::Load() {
  if (!m_hModule) m_hModule = TrustedLoadLibrary(GetHostSubPath(L"Dazava.dll"));
  return m_hModule != nullptr;
}

bool CDazAvaWrapper::IsBetaVersion() const {
  auto* isBeta = GetExport<IsBetaVersionFn>(m_hModule, "IsBetaVersion");
  return isBeta && isBeta();
}

CString CDazAvaWrapper::GetText(const char* name) const {
  auto* get = GetExport<GetProductTextFn>(m_hModule, name);
  return get ? FillText(MAX_PATH, [&](wchar_t* out) { get(out, MAX_PATH); }) : CString();
}
