#pragma once

#include <windows.h>

#include <shellapi.h>

#include "platform/window/Window.h"

constexpr UINT UM_TRAYICON_CALLBACK = 0x8110;

// An icon in the notification area, whose clicks arrive as virtual calls. UI thread.
class FCTrayIcon {
 public:
  FCTrayIcon();
  virtual ~FCTrayIcon();

  // Texts that are too long are cut. The shell keeps a copy of the icon.
  BOOL AddIcon(HICON icon, const CString& tip);
  BOOL ShowBalloon(const CString& text, const CString& title, DWORD infoFlags);
  BOOL DeleteIcon();

 protected:
  virtual void OnLButtonDown() {}
  virtual void OnLButtonDblClk() {}
  virtual void OnRButtonUp() {}
  virtual void OnTaskbarCreated() {}

 private:
  class CNotifyWnd final : public CWindowImpl<CNotifyWnd, CWinTraits<0, 0>> {
   public:
    DECLARE_WND_CLASS_EX(L"uis_tray_icon_notify", 0, -1)

    explicit CNotifyWnd(FCTrayIcon& icon) : m_icon(icon) {}
    BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) override {
      return m_icon.NotifyWndProc(message, lParam);
    }

   private:
    FCTrayIcon& m_icon;
  };

  bool NotifyWndProc(UINT message, LPARAM lParam);
  void FillNotifyData(NOTIFYICONDATAW* data) const;

  CNotifyWnd m_notifyWnd{*this};
};
