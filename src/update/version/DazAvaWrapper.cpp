/*
 * Loads the version library on demand and turns its exports into strings. Load fills the table of
 * functions once, and the text getters read from it without loading anything, so Load must have
 * succeeded first.
 */
#include "update/version/DazAvaWrapper.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"

CDazAvaWrapper* CDazAvaWrapper::GetInstance() {
  static CDazAvaWrapper instance;
  return &instance;
}

BOOL CDazAvaWrapper::Load() {
  if (m_bLoaded) return TRUE;
  const HMODULE library = TrustedLoadLibrary(GetHostSubPath(L"Dazava.dll"));
  if (!library) return FALSE;

  m_exports = {
      .getSafeSubTitle = GetExport<GetProductTextFn>(library, "GetSafeSubTitle"),
      .getGalethVersion = GetProcAddress(library, "GetGalethVersion"),
      .getRazIdorVersion = GetProcAddress(library, "GetRazIdorVersion"),
      .isBetaVersion = GetExport<IsBetaVersionFn>(library, "IsBetaVersion"),
      .getExTitleA = GetProcAddress(library, "GetExTitleA"),
      .getExTitleW = GetExport<GetProductTextFn>(library, "GetExTitleW"),
  };
  // Set even if some exports are null, so each use tests its own pointer.
  m_bLoaded = TRUE;
  return TRUE;
}

CString CDazAvaWrapper::GetText(GetProductTextFn* get) {
  return get ? FillText(MAX_PATH, [&](wchar_t* out) { get(out, MAX_PATH); }) : CString();
}
