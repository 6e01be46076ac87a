// plexas.dll, the UI engine.
#include "platform/window/File.h"
#include "standins/common/Standin.h"
#include "standins/engine/plexas/Dispatcher.h"
#include "standins/engine/plexas/Root.h"
#include "standins/engine/plexas/draw/Geometry.h"
#include "standins/engine/plexas/draw/Picture.h"

using namespace plexa;

namespace {

constexpr int kSmallestScale = 25;
constexpr int kLargestScale = 400;

// The skin storage holds the images that some resources have named.
std::string ReadFromStorage(const wchar_t* name) {
  return Picture::FindByFile(name) ? ReadWholeFile(name).value_or("") : "";
}

}  // namespace

STANDIN_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
  return CatchAll(E_OUTOFMEMORY, [&] { return GetClassObject(classId, iid, out); });
}

STANDIN_EXPORT IMainThreadClub* GetMainThreadClub() {
  return &Immortal<Dispatcher>();
}

STANDIN_EXPORT void UninitMainThreadClub() {
  CatchAll([] { Immortal<Dispatcher>().Shutdown(); });
}

// For the windows that are built from now on.
STANDIN_EXPORT void set_dpi_strategy(int horizontal, int vertical, int enable) {
  Scale::Current() = enable ? Scale{std::clamp(horizontal, kSmallestScale, kLargestScale),
                                    std::clamp(vertical, kSmallestScale, kLargestScale)}
                            : Scale{};
}

STANDIN_EXPORT int GetFileLengthFromStorage(const wchar_t* name) {
  return CatchAll(0, [&] { return static_cast<int>(ReadFromStorage(name).size()); });
}

STANDIN_EXPORT BOOL GetFileDataFromStorage(const wchar_t* name, void* buffer, int length) {
  return CatchAll(false, [&] {
    const std::string bytes = ReadFromStorage(name);
    return buffer && std::ssize(bytes) <= length &&
           bytes.copy(static_cast<char*>(buffer), bytes.size()) > 0;
  });
}

// For finding leaks: the elements, windows, roots, builders and resources that exist.
STANDIN_EXPORT int GetLiveObjectCount() {
  return LiveObject::Count();
}
