#pragma once

#include <string>

#include "ui/MainWindow.h"
#include "ui/PlexaDialog.h"
#include "ui/list/ListTypes.h"

struct ILocalDataMgr;

// The dialog's text, from the first five cells of an alarm's row and from its JSON detail.
CString DescribeAlarm(const ListRow& cells, const std::string& detail, ILocalDataMgr* dataMgr);

// The details of one white-list alarm. The main window is disabled while they are open.
class CWhiteListDetailsDlg final : public CPlexaDialog {
 public:
  CWhiteListDetailsDlg();

  void Open(IMainWindow& mainWindow, const CString& text);

  BEGIN_MSG_MAP(CWhiteListDetailsDlg)
    MESSAGE_HANDLER(UM_CLOSE_CHILD, OnCloseChild)
    CHAIN_MSG_MAP(CPlexaDialog)
  END_MSG_MAP()

 private:
  bool BindElements() override;
  void OnOpened() override;
  void OnDestroyed() override;
  UINT OnElementClick(int id, IDispatch* sender) override;
  LRESULT OnCloseChild(UINT, WPARAM, LPARAM, BOOL&);

  IMainWindow* m_pMainWindow = nullptr;
  CString m_text;
};
