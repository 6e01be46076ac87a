// The texts ("IDS_" keys) and images ("IDI_" keys) of layout files. UI thread. A missing object or
// key gives the empty text or image 0.
#pragma once

#include "platform/window/String.h"
#include "ui/engine/Plexa.h"

// Null when the file cannot be loaded.
CComPtr<IplexaResource> LoadPlexaResource(const CString& path);

// By default from the main window's resources. The text of an image key is the image's file.
CString GetResourceString(const wchar_t* key, IplexaResource* resource = g_pPlexaResource);
CString GetResourceText(const wchar_t* key, IplexaResource* resource = g_pPlexaResource);
ImageId GetResourceImage(const wchar_t* key, IplexaResource* resource = g_pPlexaResource);

// The resources of one file, for an object that has its own.
class CResLoaderBase {
 public:
  virtual ~CResLoaderBase() = default;

  // Drops what was loaded before, also when it fails.
  bool Create(const CString& path) {
    m_pResource.Release();
    m_pResource = LoadPlexaResource(path);
    return IsLoaded();
  }

  CString GetString(const wchar_t* key) const { return GetResourceString(key, m_pResource); }
  ImageId GetImage(const wchar_t* key) const { return GetResourceImage(key, m_pResource); }
  CString GetText(const wchar_t* key) const { return GetResourceText(key, m_pResource); }
  bool IsLoaded() const { return m_pResource != nullptr; }

 private:
  CComPtr<IplexaResource> m_pResource;
};
