// Minimised during a scan, the window becomes an icon that reports the scan's progress.
#include "mainwnd/MainDlg.h"
#include "res/resource.h"

namespace {

constexpr UINT kBalloonEveryMs = 10000;
constexpr int kIconSize = 16;
constexpr int kScanTimeChars = 64;
constexpr WPARAM kSysCommandMask = 0xFFF0;  // The low bits are the system's own.
constexpr wchar_t kScanningText[] = L"正在进行扫描";

}  // namespace

LRESULT CMainDlg::OnSysCommand(UINT, WPARAM command, LPARAM lParam, BOOL&) {
  const bool minimize = (command & kSysCommandMask) == SC_MINIMIZE;
  if ((command & kSysCommandMask) == SC_RESTORE) {
    RemoveTrayIcon();
  } else {
    m_bTrayShown = m_bTrayProgress = minimize;
  }

  // This comes first: minimising would show a window again that had been hidden.
  DefWindowProcW(m_hWnd, WM_SYSCOMMAND, command, lParam);
  if (minimize && m_pLocalDataMgr &&
      m_pLocalDataMgr->GetTaskState() & (kTaskWhiteListScan | kTaskFolderScan)) {
    EnterTray();
  }
  return 0;
}

// Only the system's own restore brings back the windows that minimising hid. Restored from the
// notification area or by another program, the window would stay locked without its sign-in
// dialog, and nobody could sign in again.
LRESULT CMainDlg::OnSize(UINT, WPARAM kind, LPARAM, BOOL& handled) {
  handled = FALSE;
  if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED) ShowOwnedPopups(m_hWnd, TRUE);
  return 0;
}

// Locked, the window stays enabled, so that it can be minimised, and waits for its sign-in dialog.
LRESULT CMainDlg::OnRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  const HWND login = m_bLocked && m_loginDlg.IsWindow() ? m_loginDlg.m_hWnd : nullptr;
  m_awaitedDialog.OnMessage(m_hWnd, message, wParam, lParam, login);
  return 0;
}

void CMainDlg::EnterTray() {
  m_scanPercent = m_pLocalDataMgr->GetScanProgress(&m_scanFileCount, nullptr, nullptr);
  ShowWindow(m_hWnd, SW_HIDE);

  const Unique<HICON, &DestroyIcon> icon(
      static_cast<HICON>(LoadImageW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(IDI_TRAY),
                                    IMAGE_ICON, kIconSize, kIconSize, 0)));
  AddIcon(icon.get(), m_strTitle.IsEmpty() ? kScanningText : m_strTitle + L" - " + kScanningText);
  ShowProgressBalloon();
  m_trayTimer.Start(kBalloonEveryMs, [this] {
    if (m_bScanning) ShowProgressBalloon();
  });
}

void CMainDlg::ShowProgressBalloon() {
  ShowScanBalloon(m_scanPercent == 100 ? FormatText(L"白名单文件数量：%d", m_scanFileCount)
                                       : FormatText(L"扫描进度：%d%%", m_scanPercent),
                  kScanningText);
}

// The figures are for a signed-in user. Behind the lock the icon tells only that a scan runs.
void CMainDlg::ShowScanBalloon(const CString& text, const wchar_t* title) {
  if (!m_bLocked) ShowBalloon(text, title, NIIF_INFO);
}

void CMainDlg::RemoveTrayIcon() {
  m_trayTimer.Stop();
  m_bTrayProgress = false;
  DeleteIcon();
}

void CMainDlg::OnLButtonDown() {
  ShowWindow(m_hWnd, SW_RESTORE);
  RemoveTrayIcon();
}

LRESULT CMainDlg::OnScanProgress(UINT, WPARAM percent, LPARAM fileCount, BOOL&) {
  m_scanPercent = static_cast<int>(percent);
  m_scanFileCount = static_cast<int>(fileCount);
  return 0;
}

LRESULT CMainDlg::OnScanEnded(UINT, WPARAM outcome, LPARAM, BOOL&) {
  m_trayTimer.Stop();
  if (outcome == kScanCompleted) {
    CString text = FormatText(L"白名单文件数量：%d \n", m_scanFileCount);
    if (auto* manager = dynamic_cast<ILocalDataMgr2*>(GetLocalDataMgr())) {
      const CString time = FillText(
          kScanTimeChars, [&](wchar_t* out) { manager->GetLastScanInfo(out, kScanTimeChars); });
      if (!time.IsEmpty()) text += L"上次扫描时间：" + time;
    }
    ShowScanBalloon(text, L"扫描结束");
  } else {
    DeleteIcon();
    m_bTrayShown = false;
  }
  m_scanPercent = m_scanFileCount = 0;
  return 0;
}
