#include "update/agent/UpdateIpc.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "host/log/MyLog.h"
#include "host/text/Json.h"

namespace {

constexpr int kUpdateTypeLibraries = 2;
constexpr UINT kAgentMessages[] = {UPDMSG_UPDATE_BEGUN, UPDMSG_UPDATE_FINISHED, UPDMSG_MODULE_BEGUN,
                                   UPDMSG_MODULE_FINISHED, UPDMSG_HEARTBEAT};

BOOL Fail(const wchar_t* step) {
  LogTrace(L"CUpdateIpc::Init---%s failed.", step);
  return FALSE;
}

}  // namespace

CUpdateIpc* CUpdateIpc::GetInstance() {
  static CUpdateIpc instance;
  return &instance;
}

BOOL CUpdateIpc::Init() {
  if (m_pClient) return TRUE;
  LogTrace(L"CUpdateIpc::Init Ipcclient.");

  const HMODULE library = TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\IPCClient.dll"));
  if (!library) return Fail(L"Load IPCClient.dll");
  auto* create = GetExport<CreateMsgClientFn>(library, "CreateMsgClient");
  if (!create) return FALSE;

  IMsgClient* client = nullptr;
  if (!create(&client) || !client) return Fail(L"CreateMsgClient");
  if (!client->Register(UPDATE_UI_ENDPOINT, 1)) return Fail(L"Register");
  for (const UINT type : kAgentMessages)
    client->Subscribe(type, 0);

  LogTrace(L"CUpdateIpc::Init Ipcclient ok.");
  m_pClient = client;
  return TRUE;
}

void CUpdateIpc::SetSendResultCallback(MsgSendResultProc* callback, void* context) {
  if (m_pClient && !std::exchange(m_bSendResultCallbackSet, true)) {
    m_pClient->SetSendResultCallback(callback, context);
  }
}

void CUpdateIpc::SetReceiveCallback(MsgReceiveProc* callback, void* context) {
  if (m_pClient && !std::exchange(m_bReceiveCallbackSet, true)) {
    m_pClient->SetReceiveCallback(callback, context);
  }
}

BOOL CUpdateIpc::SendBeginUpdateMsg() {
  return SendRequest(UPDMSG_BEGIN_UPDATE, m_beginRequestIds);
}

BOOL CUpdateIpc::SendPolicyUpdateMsg() {
  return SendRequest(UPDMSG_POLICY_UPDATE, m_policyRequestIds);
}

CUpdateIpc::Request CUpdateIpc::FindRequest(UINT messageId) {
  const std::scoped_lock lock(m_lock);
  if (std::ranges::count(m_beginRequestIds, messageId) > 0) return kBeginRequest;
  return std::ranges::count(m_policyRequestIds, messageId) > 0 ? kPolicyRequest : kUnknownRequest;
}

BOOL CUpdateIpc::SendRequest(UINT type, std::vector<UINT>& requestIds) {
  Json::Value request;
  request["src"] = kSenderInterface;
  if (type == UPDMSG_BEGIN_UPDATE) request["updatetype"] = kUpdateTypeLibraries;

  // The agent expects the terminator too.
  CStringA body;
  return WriteJsonStyled(request, body) &&
         SendMsg(type, body.c_str(), static_cast<UINT>(body.size() + 1), kUpdateAgentId,
                 requestIds);
}

BOOL CUpdateIpc::SendMsg(UINT type, const char* body, UINT length, USHORT agentId,
                         std::vector<UINT>& requestIds) {
  if (!m_pClient || !body || length == 0) return FALSE;

  const MsgTarget target{.endpoint = kEndpointBase | agentId};
  UINT messageId = 0;
  if (!m_pClient->Send(&target, type, body, length, &messageId)) return FALSE;

  const std::scoped_lock lock(m_lock);
  requestIds.push_back(messageId);
  return TRUE;
}
