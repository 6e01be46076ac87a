// RarEdavireZadode.exe: stands where the family's settings program would. It names the panel that
// was asked for and says that it is not included.
#include "platform/window/Window.h"
#include "sdk/FamilyLibraries.h"

namespace {

constexpr UINT UM_SHOW_PANEL = WM_APP;  // From a second process; wParam is the panel.
constexpr RECT kWindowRect = {0, 0, 440, 200};
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class CSettingsWnd : public CWindowImpl<CSettingsWnd, CWinTraits<kWindowStyle, 0>> {
 public:
  DECLARE_WND_CLASS_EX(kSettingWindowClass, CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)

  BEGIN_MSG_MAP(CSettingsWnd)
    MESSAGE_HANDLER(UM_SHOW_PANEL, OnShowPanel)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
  END_MSG_MAP()

 private:
  LRESULT OnShowPanel(UINT, WPARAM panel, LPARAM, BOOL&) {
    SetWindowTextW(m_hWnd, FormatText(L"设置中心——面板 %d", static_cast<int>(panel)));
    InvalidateRect(m_hWnd, nullptr, TRUE);
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hWnd);
    return 0;
  }

  LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    DrawLine(dc, GetText(), 40, 20, RGB(0x1F, 0x29, 0x37));
    DrawLine(dc, L"此安装不包含设置程序，无法打开该面板。", 88, 14, RGB(0x6B, 0x72, 0x80));
    EndPaint(m_hWnd, &paint);
    return 0;
  }

  void DrawLine(HDC dc, const CString& text, int top, int height, COLORREF color) {
    const UniqueGdi<HFONT> font(CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                            DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                                            L"微软雅黑"));
    const CSelectedObject selected(dc, font.get());
    RECT area;
    GetClientRect(m_hWnd, &area);
    area.top = top;
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &area, DT_CENTER | DT_SINGLELINE);
  }

  void OnFinalMessage(HWND) override { PostQuitMessage(0); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int) {
  const HWND running = FindWindowW(kSettingWindowClass, nullptr);
  if (CString(commandLine).FindNoCase(L"/quit") >= 0) {
    if (running) PostMessageW(running, WM_CLOSE, 0, 0);
    return 0;
  }

  const CString line = commandLine;
  const int panel = _wtoi(line.Mid(line.Find(L'=') + 1));
  if (running) return !PostMessageW(running, UM_SHOW_PANEL, panel, 0);

  CSettingsWnd window;
  if (!window.Create(nullptr, &kWindowRect)) return 1;
  window.CenterWindow();
  SendMessageW(window, UM_SHOW_PANEL, panel, 0);
  return CMessageLoop().Run();
}
