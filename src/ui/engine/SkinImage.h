// Images for elements that draw themselves. UI thread.
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <memory>

#include "platform/window/ComPtr.h"
#include "sdk/plexa/Engine.h"

// The engine's own store of images.
class SkinStorage {
 public:
  SkinStorage();

  bool IsResolved() const { return m_pfnGetLength && m_pfnGetData; }
  bool Holds(const wchar_t* name) const { return GetLength(name) > 0; }
  int GetLength(const wchar_t* name) const { return IsResolved() ? m_pfnGetLength(name) : 0; }
  bool Read(const wchar_t* name, void* buffer, int length) const {
    return IsResolved() && m_pfnGetData(name, buffer, length);
  }

 private:
  plexasUI::GetFileLengthFromStorageFn* m_pfnGetLength;
  plexasUI::GetFileDataFromStorageFn* m_pfnGetData;
};

bool CreateStreamFromSkinStorage(const SkinStorage& storage, const wchar_t* name, IStream** stream);

// From the storage when that holds the name, else from the file of that name; null when it cannot
// be read. Starts GDI+ when it is first needed.
std::unique_ptr<Gdiplus::Bitmap> LoadSkinImage(const wchar_t* name,
                                               BOOL useColorManagement = FALSE);
