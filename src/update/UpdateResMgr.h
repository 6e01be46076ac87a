#pragma once

#include "ui/engine/Resources.h"
#include "ui/engine/UiEngineContext.h"

// The texts and images of one of the update feature's files. UI thread.
class CUpdateResMgr : public CResLoaderBase {
 public:
  HRESULT Load(const CString& path) { return Create(path) ? S_OK : E_FAIL; }
  void Unload() { *this = {}; }

  CString GetImageFile(const wchar_t* key) const { return GetText(key); }

  // For an image with words in it.
  ImageId GetLocalizedImage(const wchar_t* key) const {
    return GetImage(UiEngineContext::Instance().GetLocalizedName(key));
  }

  // The key's text as a format with one argument.
  template <class Argument>
  CString FormatString(const wchar_t* key, const Argument& argument) const {
    return FormatText(GetString(key), argument);
  }
};

// The file of that name among the layouts of the status bar and the update dialog.
inline CString GetUpdateLayoutPath(const wchar_t* file) {
  return UiEngineContext::Instance().GetUiFilePath(CString(L"Marvolt\\XML\\") + file);
}
