// The configuration page: a grid of tiles, of which one opens the white-list library manager and
// the others a panel of the family's settings program. UI thread.
#pragma once

#include <map>
#include <optional>

#include "sdk/ConfigPage.h"
#include "ui/engine/Events.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

class CConfigManagementPage final : CPlexaEventSink, public IConfigPage {
 public:
  // `dataMgr` may be null. It has to be stopped before this object is destroyed.
  CConfigManagementPage(IMainWindow& mainWindow, IplexaContainer* host, ILocalDataMgr* dataMgr);

  int GetPageId() override { return 3; }
  void Show(BOOL show) override;
  int OnCommand(int commandId) override;

  // The library manager follows a new role at once, when it is open.
  void ApplyUserRights();

 private:
  UINT OnElementClick(int id, IDispatch*) override;
  void LayoutTiles();
  void OpenWhiteListManager();

  IMainWindow& m_mainWindow;
  ILocalDataMgr* const m_pDataMgr;
  std::optional<CWhiteListLibManageDlg> m_manager;  // There is one when there is a data manager.

  CComPtr<IplexaPage> m_pRoot;
  std::map<int, CComPtr<IplexaElement>> m_tiles;  // By element id; null for one that is missing.
  RECT m_firstPlace = {};
  CAtlAdviser m_adviser;
};
