// The least that a program can do to paint a dialog: the yardstick of the launch's benchmark.
// Built a second time with the launcher's manifest, it also pays what the product's start-up
// prescribes of the platform before its first window: the common controls of that manifest, with
// the same classes initialised.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>

namespace {

// A template without controls, as large as the sign-in dialog's.
struct alignas(DWORD) EmptyTemplate {
  DLGTEMPLATE header{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 0, 0, 187, 98};
  WORD menu = 0;
  WORD windowClass = 0;
  wchar_t title[5] = L"Bare";
};

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message != WM_CLOSE) return message == WM_INITDIALOG;
  DestroyWindow(window);
  PostQuitMessage(0);
  return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int) {
  if (FindResourceW(instance, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST)) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
  }
  static const EmptyTemplate dialogTemplate;
  const HWND dialog =
      CreateDialogIndirectParamW(instance, &dialogTemplate.header, nullptr, DialogProc, 0);
  if (!dialog) return 1;
  ShowWindow(dialog, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(dialog, &message)) DispatchMessageW(&message);
  }
  return 0;
}
