// The main window as a page, view or dialog that a test builds on its own sees it: nobody has
// locked it, no scan runs, no tray listens, no console task holds it, and there is no theme. A
// fixture gives the window and its child list, and overrides what its tests look at.
#pragma once

#include "ui/MainWindow.h"

class QuietMainWindow : public IMainWindow {
 public:
  bool IsLockOverlayVisible() const override { return false; }
  bool CanQuitProcess() const override { return false; }
  bool IsScanning() const override { return false; }
  void SetScanning(bool) override {}
  bool IsTrayShown() const override { return false; }
  bool IsTrayProgress() const override { return false; }
  CComPtr<plexasUI::IplexaTheme> GetCheckedStyle() const override { return nullptr; }
  CComPtr<plexasUI::IplexaTheme> GetUncheckedStyle() const override { return nullptr; }
  bool WarnIfServerScanning() override { return false; }
  bool LockSharedFileMap() override { return false; }
  void UnlockSharedFileMap() override {}
  ScanningTaskShare* GetScanningInfo() override { return nullptr; }

 protected:
  ~QuietMainWindow() = default;
};
