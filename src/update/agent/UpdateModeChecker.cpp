#include "update/agent/UpdateModeChecker.h"

#include <shlwapi.h>

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"

BOOL CUpdateModeChecker::Load() {
  m_hModule.reset(TrustedLoadLibrary(GetHostSubPath(L"sertis\\Dizezidivur.dll")));
  if (!HasExports({"IsGameModeNotUpdate", "SetGameModeNotUpdate", "IsForceUpdateLibs",
                   "SetForceUpdateLibsFlag", "IsGameMode", "IsHaveFullScreenApp"})) {
    m_hModule.reset();
  }
  return HasGameModeFunctions();
}

BOOL CUpdateModeChecker::Can3GCheck() const {
  return HasExports({"Is3GMode", "Is3GModeNotUpdate", "Set3GModeNotUpdate"}) &&
         PathFileExistsW(GetHostSubPath(L"netmon\\3gidentify.dll"));
}

bool CUpdateModeChecker::HasExports(std::initializer_list<const char*> names) const {
  return std::ranges::all_of(names, [this](const char* name) {
    return GetExport<UpdateModeFn>(m_hModule.get(), name) != nullptr;
  });
}

BOOL CUpdateModeChecker::Ask(const char* name) const {
  auto* question = GetExport<UpdateModeFn>(m_hModule.get(), name);
  return question && question();
}
