#include "ui/UiSession.h"

#include "host/CustomizeCfg.h"

UiSession& UiSession::Instance() {
  static UiSession instance;
  return instance;
}

void UiSession::SetWindowIcon(HWND window) {
  const auto set = [&](UniqueIcon& icon, int size, WPARAM which) {
    if (!icon) {
      icon.reset(static_cast<HICON>(LoadImageW(nullptr, CustomizeCfg::Instance().GetMainLogo(),
                                               IMAGE_ICON, size, size, LR_LOADFROMFILE)));
    }
    if (icon) SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.get()));
  };
  set(m_bigIcon, 32, ICON_BIG);
  set(m_smallIcon, 16, ICON_SMALL);
}
