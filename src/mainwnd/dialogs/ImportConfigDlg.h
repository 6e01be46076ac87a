#pragma once

#include "host/HostSettingHolder.h"
#include "host/Messages.h"
#include "res/resource.h"
#include "ui/PlexaDialog.h"
#include "ui/controls/PromptEdit.h"

// Asks for a configuration file and imports it. The edit and the buttons are the system's own
// controls; the engine draws what is around them.
class CImportConfigDlg final : public CPlexaDialog {
 public:
  static CImportConfigDlg& GetInstance();

  BEGIN_MSG_MAP(CImportConfigDlg)
    MESSAGE_HANDLER(UM_SHOW_IMPORT_CONFIG, OnShowRequest)
    COMMAND_ID_HANDLER(IDC_IMPORT_BROWSE, OnBrowse)
    COMMAND_ID_HANDLER(IDC_IMPORT_START, OnImport)
    CHAIN_MSG_MAP(CPlexaDialog)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

 private:
  CImportConfigDlg();

  bool OnBeforeBuild() override;
  bool BindElements() override;
  void OnDestroyed() override;
  void PlaceControl(int controlId, int placeId);
  LRESULT OnShowRequest(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnBrowse(WORD code, WORD, HWND, BOOL&);
  LRESULT OnImport(WORD code, WORD, HWND, BOOL&);

  CPromptEdit m_pathEdit;
  UniqueSubInterface<IConfigImport> m_pImporter;
  UniqueSubInterface<IOtpVerifier> m_pVerifier;
};
