#pragma once

#include <windows.h>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// What all windows of this run share. UI thread.
class UiSession {
 public:
  static UiSession& Instance();

  // The name of the signed-in account; empty for nobody, and for a one-time-password user.
  const CString& GetUserName() const { return m_userName; }
  void SetUserName(const wchar_t* name) { m_userName = name; }

  // Gives the window the product's logo. A size that could not be loaded is tried again next time.
  void SetWindowIcon(HWND window);

 private:
  using UniqueIcon = Unique<HICON, &DestroyIcon>;

  CString m_userName;
  UniqueIcon m_bigIcon;
  UniqueIcon m_smallIcon;
};
