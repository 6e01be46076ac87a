#include "update/UpdateMgr.h"

#include "host/CustomizeCfg.h"
#include "update/dialog/UpdateDlg.h"

CUpdateMgr* CUpdateMgr::GetInstance() {
  static CUpdateMgr instance;
  return &instance;
}

void CUpdateMgr::SetTipsObserver(IViewObserver* observer) {
  if (observer) m_notifier.SetTipsObserver(observer);
}

void CUpdateMgr::SetObserver(IUpdateDlgObserver* observer) {
  if (!observer) return;
  m_notifier.SetDialogObserver(observer);
  observer->SetOwnerValue(&m_notifier);
}

BOOL CUpdateMgr::Init() {
  if (!IsWindow(UiEngineContext::Instance().GetMainHwnd())) return FALSE;
  m_bReady = true;
  if (std::exchange(m_bPending, false)) m_notifier.StartUpdate();
  return TRUE;
}

void CUpdateMgr::RequestUpdate() {
  m_bPending = !m_bReady;
  if (m_bReady) m_notifier.StartUpdate();
}

void CUpdateMgr::RetryUpdate() {
  CUpdateDlg::GetInstance()->SetState(UpdateState::kChecking);
  m_notifier.SendBeginUpdateData();
}

int CUpdateMgr::GetUpdateButtonOption() {
  IOrvCustomizine* customization = UiEngineContext::Instance().GetCustomization();
  IOrvCustomizeItem* item = customization ? customization->FindItem(L"update_button") : nullptr;
  return item ? item->IsShown() : 0;
}

void CUpdateMgr::OnTimeMgrTimer() {
  TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
}

CString CUpdateMgr::GetProductTitle() {
  return CustomizeCfg::Instance().GetMainTitle();
}
