#include "mainwnd/FCTrayIcon.h"

namespace {

constexpr UINT kIconId = 1200;
constexpr UINT kBalloonMs = 30000;

template <size_t kSize>
void CopyCut(wchar_t (&field)[kSize], const CString& text) {
  lstrcpynW(field, text, kSize);
}

}  // namespace

FCTrayIcon::FCTrayIcon() {
  const RECT rect{0, 0, 1, 1};
  m_notifyWnd.Create(HWND_MESSAGE, &rect);
}

FCTrayIcon::~FCTrayIcon() {
  DeleteIcon();
}

BOOL FCTrayIcon::AddIcon(HICON icon, const CString& tip) {
  NOTIFYICONDATAW data;
  FillNotifyData(&data);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = UM_TRAYICON_CALLBACK;
  data.hIcon = icon;
  CopyCut(data.szTip, tip);
  return Shell_NotifyIconW(NIM_ADD, &data);
}

BOOL FCTrayIcon::ShowBalloon(const CString& text, const CString& title, DWORD infoFlags) {
  NOTIFYICONDATAW data;
  FillNotifyData(&data);
  data.uFlags = NIF_INFO;
  data.uTimeout = kBalloonMs;
  data.dwInfoFlags = infoFlags;
  CopyCut(data.szInfo, text);
  CopyCut(data.szInfoTitle, title);
  return Shell_NotifyIconW(NIM_MODIFY, &data);
}

BOOL FCTrayIcon::DeleteIcon() {
  NOTIFYICONDATAW data;
  FillNotifyData(&data);
  return Shell_NotifyIconW(NIM_DELETE, &data);
}

bool FCTrayIcon::NotifyWndProc(UINT message, LPARAM lParam) {
  static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  if (message == taskbarCreated) {
    OnTaskbarCreated();
    return true;
  }
  if (message != UM_TRAYICON_CALLBACK) return false;

  if (lParam == WM_LBUTTONDOWN) OnLButtonDown();
  if (lParam == WM_LBUTTONDBLCLK) OnLButtonDblClk();
  if (lParam == WM_RBUTTONUP) OnRButtonUp();
  return true;
}

void FCTrayIcon::FillNotifyData(NOTIFYICONDATAW* data) const {
  *data = {};
  data->cbSize = NOTIFYICONDATAW_V2_SIZE;  // Without the item GUID, which old shells refuse.
  data->hWnd = m_notifyWnd;
  data->uID = kIconId;
}
