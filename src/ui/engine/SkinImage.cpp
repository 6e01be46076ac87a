#include "ui/engine/SkinImage.h"

#include "platform/window/Handles.h"

namespace {

// GDI+ is never shut down: images live until the process ends.
bool StartGdiplus() {
  static const bool started = [] {
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

}  // namespace

SkinStorage::SkinStorage() {
  const HMODULE engine = GetModuleHandleW(plexasUI::kEngineModule);
  m_pfnGetLength =
      GetExport<plexasUI::GetFileLengthFromStorageFn>(engine, "GetFileLengthFromStorage");
  m_pfnGetData = GetExport<plexasUI::GetFileDataFromStorageFn>(engine, "GetFileDataFromStorage");
}

bool CreateStreamFromSkinStorage(const SkinStorage& storage, const wchar_t* name,
                                 IStream** stream) {
  const int length = storage.GetLength(name);
  if (!stream || length <= 0) return false;

  Unique<HGLOBAL, &GlobalFree> memory(GlobalAlloc(GPTR, length));
  if (!memory || !storage.Read(name, memory.get(), length) ||
      FAILED(CreateStreamOnHGlobal(memory.get(), TRUE, stream))) {
    return false;
  }
  memory.release();  // The stream's from here on.
  return true;
}

std::unique_ptr<Gdiplus::Bitmap> LoadSkinImage(const wchar_t* name, BOOL useColorManagement) {
  const SkinStorage storage;
  if (!name || !storage.IsResolved() || !StartGdiplus()) return nullptr;

  std::unique_ptr<Gdiplus::Bitmap> image;
  if (!storage.Holds(name)) {
    image.reset(Gdiplus::Bitmap::FromFile(name, useColorManagement));
  } else if (CComPtr<IStream> stream; CreateStreamFromSkinStorage(storage, name, stream.Put())) {
    image.reset(Gdiplus::Bitmap::FromStream(stream, FALSE));
  }
  return image && image->GetLastStatus() == Gdiplus::Ok ? std::move(image) : nullptr;
}
