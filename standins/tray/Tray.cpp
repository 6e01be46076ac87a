// OrvTray.exe: only the hidden window that the interface looks for. It has no icon and no monitor
// behind it, so it does not outlive the interface.
#include "platform/window/Window.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/Installation.h"

namespace {

constexpr UINT kCheckMs = 3000;

class CTrayWnd : public CWindowImpl<CTrayWnd> {
 public:
  DECLARE_WND_CLASS_EX(kTrayWindowClass, 0, -1)

  BEGIN_MSG_MAP(CTrayWnd)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
  END_MSG_MAP()

 private:
  LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&) {
    const UniqueHandle running(OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutex));
    if (!running) DestroyWindow();
    return 0;
  }

  void OnFinalMessage(HWND) override { PostQuitMessage(0); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  CTrayWnd window;
  if (FindWindowW(kTrayWindowClass, nullptr) || !window.Create(nullptr)) return 0;
  SetTimer(window, 1, kCheckMs, nullptr);
  return CMessageLoop().Run();
}
