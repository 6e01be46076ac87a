#pragma once

#include "host/Messages.h"
#include "ui/PlexaDialog.h"

// The product's title, version and link.
class CAboutDlg final : public CPlexaDialog {
 public:
  static CAboutDlg& GetInstance();

  // " (version)", or nothing when the installation does not say.
  static CString GetDatVersionSuffix();

  BEGIN_MSG_MAP(CAboutDlg)
    MESSAGE_HANDLER(UM_SHOW_ABOUT, OnShowAbout)
    CHAIN_MSG_MAP(CPlexaDialog)
  END_MSG_MAP()

 private:
  CAboutDlg();

  bool BindElements() override;
  UINT OnElementClick(int id, IDispatch*) override;
  LRESULT OnShowAbout(UINT, WPARAM, LPARAM mode, BOOL&);
  void ShowPanel(int id);
  void ShowMainPanel();
  void OnShowDetails();
  void OnOpenLink();
};
