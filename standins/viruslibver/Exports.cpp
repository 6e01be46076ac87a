// VirusLibVer.dll: the time of the virus definitions is "time" of [viruslib] in ulvar\smart.dat.
// None come with this installation, so there is no such value.
#include "platform/window/Boundary.h"
#include "sdk/VersionLibraries.h"
#include "standins/common/Standin.h"

namespace {

class VirusLibVer final : public IVirusLibVer {
 public:
  void Release() override {}

  const wchar_t* GetLibVersion() override {
    CatchAll([this] {
      GetPrivateProfileStringW(L"viruslib", L"time", L"", m_time, std::size(m_time),
                               GetInstalledPath(L"ulvar\\smart.dat"));
    });
    return m_time;
  }

 private:
  wchar_t m_time[32] = {};
} g_version;

}  // namespace

STANDIN_EXPORT IVirusLibVer* CreateInstance() {
  return &g_version;
}
