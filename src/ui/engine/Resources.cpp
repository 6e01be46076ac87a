#include "ui/engine/Resources.h"

CComPtr<IplexaResource> LoadPlexaResource(const CString& path) {
  auto resource = CreatePlexaObject<IplexaResource>(CLSID_plexaResource);
  if (resource && FAILED(resource->Load(0, CComBSTR(path)))) resource.Release();
  return resource;
}

CString GetResourceString(const wchar_t* key, IplexaResource* resource) {
  CComBSTR text;
  if (resource && key) resource->GetString(CComBSTR(key), text.Put());
  return text.ToString();
}

CString GetResourceText(const wchar_t* key, IplexaResource* resource) {
  CComBSTR text;
  if (resource && key) resource->GetText(CComBSTR(key), text.Put());
  return text.ToString();
}

ImageId GetResourceImage(const wchar_t* key, IplexaResource* resource) {
  ImageId image = 0;
  if (resource && key) resource->GetImage(CComBSTR(key), &image);
  return image;
}
