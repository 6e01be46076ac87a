#pragma once

#include "platform/window/String.h"
#include "update/agent/UpdateNotify.h"

// The entry to the update feature. UI thread.
class CUpdateMgr final : public ITimeMgrCallBack {
 public:
  static CUpdateMgr* GetInstance();

  // Null is ignored.
  void SetTipsObserver(IViewObserver* observer);
  void SetObserver(IUpdateDlgObserver* observer);

  // FALSE while there is no main window. Starts the update that was asked for before there was.
  BOOL Init();

  void RequestUpdate();

  // Asks the agent again for the dialog that is open, whatever the modes say.
  void RetryUpdate();

  // The client's services schedule their own updates; the interface adds none.
  void CheckUpdateDaily() {}

  // Nonzero when a product that has a title is to have an update button.
  static int GetUpdateButtonOption();
  static CString GetProductTitle();

  // Ends the timer whose id it keeps. Nothing starts one: the client's services schedule updates.
  void OnTimeMgrTimer() override;

 private:
  CUpdateNotify m_notifier;
  bool m_bReady = false;
  bool m_bPending = false;
};
