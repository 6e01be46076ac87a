// The pages of the main window. SormelUI.dll implements one; the others are ours. UI thread.
#pragma once

#include <functional>

#include "sdk/Sdk.h"

struct ILocalDataMgr;

namespace plexasUI {
struct IplexaContainer;
struct IplexaRoot;
}  // namespace plexasUI

// For IConfigPage::OnCommand: the configuration page opens the white-list library manager.
constexpr int kCommandOpenWhiteListManager = 10024;

// Made when it is first shown, and owned by the main window until that is destroyed.
struct IConfigPage {
  virtual ~IConfigPage() = default;
  virtual int GetPageId() = 0;
  virtual void Show(BOOL show) = 0;
  virtual int PageQuery3() { return 0; }
  virtual int PageQuery4() { return 1; }
  virtual int OnCommand(int /*commandId*/) { return 1; }
  // The main window is closing; `forced` when the tray program told it to.
  virtual void OnExit(BOOL /*forced*/) {}
  // The services have changed the work mode.
  virtual void OnConfigChanged() {}

  // Ends the program without asking. The main window sets it right after making the page.
  std::function<void(int exitCode)> m_quitApp;
};

// The antivirus page; reached by dynamic_cast.
struct IConfigPage2 : IConfigPage {
  static constexpr int kStartScan = 0;
  static constexpr int kCancelScan = 1;

  // A virus scan that the management console ordered.
  virtual int OnScanTask(int action, int taskId, int reserved1, int reserved2) = 0;
};

// Export "CreatePlexaUIPage" of SormelUI.dll. The caller owns the page. `dataMgr` may be null.
using CreatePlexaUIPageFn = IConfigPage*(plexasUI::IplexaRoot* root,
                                         plexasUI::IplexaContainer* container, int reserved,
                                         ILocalDataMgr* dataMgr);
