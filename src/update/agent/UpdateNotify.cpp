#include "update/agent/UpdateNotify.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "platform/window/Boundary.h"
#include "ui/engine/UiThread.h"
#include "update/UpdateResMgr.h"
#include "update/agent/AgentReport.h"
#include "update/agent/UpdateIpc.h"
#include "update/agent/UpdateModeChecker.h"

namespace {

constexpr UINT kStoppedForMs = 10000;

// A few large messages would otherwise fill the log, which then starts again from nothing.
constexpr size_t kMaxLoggedBytes = 2048;

void Tell(IViewObserver* observer, UINT message, int value = 0) {
  if (observer && observer->CanNotify()) observer->Notify(message, static_cast<WPARAM>(value), 0);
}

CString ForLog(std::string_view text) {
  return FromUtf8(text.substr(0, kMaxLoggedBytes));
}

int ShowRefusal(const wchar_t* key, UINT flags) {
  CUpdateResMgr texts;
  texts.Load(GetUpdateLayoutPath(L"UpdateTipsRes.xml"));
  return ShowUiMessageBox(nullptr, texts.GetString(key), texts.GetString(L"IDS_MESSAGE_TITLE"),
                          flags);
}

void LaunchSettingProgram() {
  const CString program = GetHostSubPath(L"sertis\\Raredavirezadode.exe");
  IProcessLauncher* launcher = TrustedLoader::Instance().m_pLaunchHelper;
  if (launcher && IsFileApproved(program)) launcher->Launch(program, L"", 0, 0);
}

}  // namespace

void CUpdateNotify::StartUpdate() {
  if (m_pDialog && m_pDialog->IsOwnerLocked()) return;
  m_bStopped = false;

  CUpdateIpc* channel = CUpdateIpc::GetInstance();
  channel->Init();
  channel->SetSendResultCallback(OnSendUpdateDataCallBack, this);
  channel->SetReceiveCallback(OnReceiveUpdateData, this);

  const bool underWay = m_pDialog && m_pDialog->CanNotify();
  if (!underWay && RefuseByMode()) return;
  if (!m_pDialog) return;

  m_pDialog->Show(UiEngineContext::Instance().GetMainHwnd());
  if (!underWay) SendBeginUpdateData();
}

bool CUpdateNotify::RefuseByMode() {
  const CUpdateModeChecker modes;
  if (modes.HasGameModeFunctions() && modes.IsGameModeNotUpdate() && modes.IsGameMode()) {
    ShowRefusal(L"IDS_GAME_MODE_MESSAGE", MB_OK);
    return true;
  }
  if (!modes.Can3GCheck() || !modes.Is3GMode() || !modes.Is3GModeNotUpdate()) return false;

  const int answer = ShowRefusal(L"IDS_3GMODE_NOT_UPDATE_MESSAGE", MB_YESNO | MB_DEFBUTTON2);
  // The main window may have locked while the question stood.
  if (answer == IDYES && !(m_pDialog && m_pDialog->IsOwnerLocked())) CatchAll(LaunchSettingProgram);
  return true;
}

void CUpdateNotify::SendBeginUpdateData() {
  m_bStopped = false;
  const bool sent = CUpdateIpc::GetInstance()->SendBeginUpdateMsg();
  LogTrace(sent ? L"SendBeginUpdateData ok." : L"SendBeginUpdateData false.");
  Tell(m_pDialog, sent ? UM_UPDATE_REQUEST_SENT : UM_UPDATE_FINISHED);
}

void CUpdateNotify::StopUpdate(BOOL stop) {
  if (!stop) return;
  m_bStopped = true;
  Tell(m_pTips, UM_TIPS_STOPPED);
  if (m_nTimerId == 0) m_nTimerId = TimeMgr::GetInstance()->SetTimer(kStoppedForMs, this);
}

void CUpdateNotify::OnTimeMgrTimer() {
  TimeMgr::GetInstance()->KillTimer(std::exchange(m_nTimerId, 0));
  if (std::exchange(m_bStopped, false)) Tell(m_pTips, UM_TIPS_ENDED);
}

void CUpdateNotify::NotifyObserverState() {
  Tell(m_pTips, UM_UPDATE_STATE);
  if (!m_bStopped) Tell(m_pTips, UM_TIPS_ENDED);
}

void CUpdateNotify::OnTick() {
  Tell(m_pTips, UM_UPDATE_TICK);
}

void CUpdateNotify::OnSendUpdateDataCallBack(UINT messageId, const SendResult* results, UINT count,
                                             void* context) {
  CatchAll([&] {
    LogTrace(L"Entering OnSendUpdateDataCallBack.");
    const std::span all(results, results ? count : 0);
    const auto failed = std::ranges::find_if(
        all, [](const SendResult& result) { return result.status != kMsgDelivered; });
    if (failed == all.end()) return;

    LogTrace(L"OnSendUpdateDataCallBack---Send Data to 0x%x failed.error status:%ld",
             failed->endpoint, failed->status);
    auto* self = static_cast<CUpdateNotify*>(context);
    if (!self || LOWORD(failed->endpoint) != kUpdateAgentId) return;

    // The bus may report before the UI thread has noted the request's id, so that thread looks.
    SendToUiThread(self->m_lifetime, &CUpdateNotify::OnRequestLost, self, messageId);
  });
}

void CUpdateNotify::OnRequestLost(UINT messageId) {
  const auto request = CUpdateIpc::GetInstance()->FindRequest(messageId);
  if (request == CUpdateIpc::kBeginRequest) Tell(m_pDialog, UM_UPDATE_FINISHED, kUpdateFailed);
  if (request == CUpdateIpc::kPolicyRequest) Tell(m_pDialog, UM_POLICY_END, 0);
}

void CUpdateNotify::OnReceiveUpdateData(const UpdateAgentMsg* message, void* context) {
  auto* self = static_cast<CUpdateNotify*>(context);
  if (!message || !self) return;

  CatchAll([&] {
    const std::string_view text = GetAgentText(message->body, message->length);
    LogTrace(L"Receive update data dataType:%d, data:%s", message->type, ForLog(text));
    if (message->length == 0) return;
    SendToUiThread(self->m_lifetime, &CUpdateNotify::UpdateCurrentState, self, message->type, text);
  });
}

void CUpdateNotify::UpdateCurrentState(UINT type, std::string_view text) {
  if (!m_pDialog) return;
  LogTrace(L"Enter UpdateCurrentState");
  const auto report = CheckUpdateData(text);
  if (!report) return LogTrace(L"CheckUpdateData failed");

  switch (type) {
    case UPDMSG_UPDATE_BEGUN:
      LogTrace(L"Receive begin update msg");
      return Tell(m_pDialog, UM_UPDATE_BEGIN, report->moduleCount);
    case UPDMSG_UPDATE_FINISHED:
      LogTrace(L"Receive update finish msg");
      LogTrace(L"%s", ForLog(text));
      return Tell(m_pDialog, UM_UPDATE_FINISHED, GetFinishCode(*report));
    case UPDMSG_MODULE_BEGUN:
      return LogTrace(L"Receive begin module update msg");
    case UPDMSG_MODULE_FINISHED:
      LogTrace(L"Receive module update finish msg");
      return Tell(m_pDialog, UM_UPDATE_MODULE);
    case UPDMSG_HEARTBEAT:
      LogTrace(L"Receive heartbeat content from agent");
      return Tell(m_pDialog, UM_POLICY_END, report->result);
  }
}
