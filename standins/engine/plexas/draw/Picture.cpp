#include "standins/engine/plexas/draw/Picture.h"

#include <gdiplus.h>

#include <deque>

#include "platform/window/File.h"
#include "standins/engine/plexas/draw/Geometry.h"

namespace plexa {
namespace {

struct Entry {
  Picture picture;
  bool tried = false;
};

std::deque<Entry>& Entries() {
  return Immortal<std::deque<Entry>>();
}

bool StartGdiplus() {
  static const bool started = [] {
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

bool Decode(Picture& picture) {
  const std::optional<std::string> bytes = ReadWholeFile(picture.spec.file);
  if (!bytes) return false;
  std::optional<Pixels> pixels = DecodePng(*bytes);
  if (!pixels) pixels = DecodeWithSystem(picture.spec.file);
  if (!pixels) return false;
  picture.width = pixels->width;
  picture.height = pixels->height;
  picture.pixels = std::move(pixels->colors);
  std::ranges::transform(picture.pixels, picture.pixels.begin(), Premultiplied);
  return true;
}

}  // namespace

std::optional<Pixels> DecodeWithSystem(const wchar_t* file) {
  if (!StartGdiplus()) return std::nullopt;
  Gdiplus::Bitmap bitmap(file);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
  const UINT64 count = UINT64{bitmap.GetWidth()} * bitmap.GetHeight();
  if (count == 0 || count > kMaxImagePixels) return std::nullopt;

  const Gdiplus::Rect all(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
  Pixels pixels{all.Width, all.Height, std::vector<Color>(count)};
  Gdiplus::BitmapData data{};
  data.Stride = all.Width * sizeof(Color);
  data.Scan0 = pixels.colors.data();
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                      PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    return std::nullopt;
  }
  bitmap.UnlockBits(&data);
  return pixels;
}

ImageId Picture::Register(const PictureSpec& spec) {
  auto& entries = Entries();
  const auto index =
      std::ranges::find_if(entries, [&](const Entry& e) { return e.picture.spec == spec; }) -
      entries.begin();
  if (index == std::ssize(entries)) entries.emplace_back().picture.spec = spec;
  return static_cast<ImageId>(index + 1);
}

ImageId Picture::FindByFile(const wchar_t* file) {
  const auto& entries = Entries();
  const auto found =
      std::ranges::find_if(entries, [&](const Entry& e) { return e.picture.spec.file == file; });
  return found == entries.end() ? 0 : static_cast<ImageId>(found - entries.begin() + 1);
}

const Picture* Picture::Get(ImageId id) {
  if (id < 1 || id > std::ssize(Entries())) return nullptr;
  Entry& entry = Entries()[id - 1];
  if (!std::exchange(entry.tried, true) && !Decode(entry.picture)) {
    ReportFault(entry.picture.spec.file, L"is missing or is no image");
  }
  return entry.picture.pixels.empty() ? nullptr : &entry.picture;
}

RECT Picture::Cell(UINT state, bool enabled, int check) const {
  const int column = !enabled ? 3 : (state & kStatePressed) ? 2 : (state & kStateHot) ? 1 : 0;
  const SIZE size = CellSize();
  return RectAt(column < spec.states ? column * size.cx : 0,
                std::clamp(check, 0, spec.checks - 1) * size.cy, size.cx, size.cy);
}

}  // namespace plexa
