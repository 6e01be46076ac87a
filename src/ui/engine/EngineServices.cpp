#include "ui/engine/EngineServices.h"

#include <vector>

#include "host/family/FamilyExports.h"
#include "ui/engine/SkinImage.h"

namespace {

void RegisterObject(REFCLSID classId, int kind, const wchar_t* name) {
  CComPtr<IplexaTheme> object;
  if (const auto engine = GetPlexaEngine())
    engine->CreateTheme(classId, kind, CComBSTR(name), object.Put());
}

}  // namespace

void RebindUiProxy(IplexaRoot* root) {
  if (g_pPlexaUIProxy && root) g_pPlexaUIProxy->Init(root);
}

bool SelectSkin(int index) {
  return !g_pPlexaUIProxy || g_pPlexaUIProxy->SelectSkin(index);
}

void ChangeSkin(IPlexaSkinTarget* target, const CString& name) {
  if (target && !name.IsEmpty()) target->ChangeSkin(name);
}

CComPtr<IPlexaImageObject> CreateImageObject(DWORD parameter) {
  CComPtr<IPlexaImageObject> image;
  if (auto* create = GetExport<CreateImageStaticObjectFn>(GetModuleHandleW(kProxyModule),
                                                          "CreateImageStaticObject")) {
    image.Attach(create(parameter));
  }
  return image;
}

bool LoadImageObject(const wchar_t* name, IPlexaImageObject& image) {
  const SkinStorage storage;
  if (!storage.Holds(name)) return image.LoadFile(name, 0);

  const int length = storage.GetLength(name);
  std::vector<BYTE> bytes(length);
  return storage.Read(name, bytes.data(), length) && image.LoadMemory(bytes.data(), length, 0);
}

bool IsSlowMachine() {
  auto* rating = static_cast<IPerformanceEvaluation*>(
      GetPerformanceEvaluation(GetModuleHandleW(kEngineModule)));
  return rating && rating->GetLevel() == 0;
}

void RegisterPictureObject(const wchar_t* name) {
  RegisterObject(CLSID_plexaPicture, kObjectKindPicture, name);
}

void RegisterBrushObject(const wchar_t* name) {
  RegisterObject(CLSID_plexaBrush, kObjectKindBrush, name);
}
