#include "host/IpcUserHolder.h"

#include <mutex>

#include "host/Paths.h"
#include "host/Singleton.h"
#include "host/loader/TrustedLoader.h"
#include "host/text/Json.h"

IpcUserHolder& IpcUserHolder::Instance() {
  return Singleton<IpcUserHolder>::Instance();
}

BOOL IpcUserHolder::LoadIpcUser() {
  const std::scoped_lock lock(m_lock);
  if (m_pIpcUser) return TRUE;

  const HMODULE library = TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\RemoteUser.dll"));
  if (auto* create = GetExport<CreateIPCUserFn>(library, "CreateIPCUser")) create(0, &m_pIpcUser);
  if (!m_pIpcUser) return FALSE;

  const int on = 1;
  m_pIpcUser->SetOption(0, &on, sizeof on);
  m_pIpcUser->Start();
  return TRUE;
}

HRESULT IpcUserHolder::QueryProp(int prop, IpcReply* reply) {
  const std::scoped_lock lock(m_lock);
  if (!m_pIpcUser || !reply) return E_INVALIDARG;

  Json::Value request;
  CStringA text;
  if (!SetJsonInt(L"cmd", request, kIpcQueryProperty) || !SetJsonInt(L"prop", request, prop) ||
      !WriteJsonStyled(request, text)) {
    return E_FAIL;
  }
  *reply = {};
  const HRESULT result = m_pIpcUser->Query(FromUtf8(text), reply);
  reply->text[std::size(reply->text) - 1] = L'\0';
  return SUCCEEDED(result) && reply->result >= 0 ? S_OK : E_FAIL;
}
