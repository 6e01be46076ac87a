#pragma once

#include <string_view>

#include "host/Lifetime.h"
#include "host/TimeMgr.h"
#include "sdk/UpdateAgent.h"
#include "update/Observers.h"

// Asks the update agent for an update, and turns its answers into messages for the update dialog
// and the update tips window. UI thread, but for the two callbacks. The bus keeps a pointer to the
// first object that starts an update, so that one must live as long as the process.
class CUpdateNotify final : public ITimeMgrCallBack, public INotifySubject {
 public:
  void SetTipsObserver(IViewObserver* observer) { m_pTips = observer; }
  void SetDialogObserver(IUpdateDlgObserver* observer) { m_pDialog = observer; }

  void StartUpdate() override;
  void StopUpdate(BOOL stop) override;
  void NotifyObserverState() override;
  void OnTick() override;
  void OnTimeMgrTimer() override;

  // Does not connect: without a connection the dialog hears that the update has failed.
  void SendBeginUpdateData();

  // Called on the bus's thread, which waits while the UI thread acts. The context is this object.
  static void OnSendUpdateDataCallBack(UINT messageId, const SendResult* results, UINT count,
                                       void* context);
  static void OnReceiveUpdateData(const UpdateAgentMsg* message, void* context);

 private:
  // True, after telling the user, when the game mode or the 3G mode forbids an update.
  bool RefuseByMode();

  void OnRequestLost(UINT messageId);
  void UpdateCurrentState(UINT type, std::string_view text);

  IViewObserver* m_pTips = nullptr;
  IUpdateDlgObserver* m_pDialog = nullptr;
  bool m_bStopped = false;
  Lifetime m_lifetime;
};
