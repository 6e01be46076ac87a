// RemoteUser.dll: there is no client agent here, so the host is not connected to a console and
// has never had policies from one, until servicectl says otherwise.
#include <json/json.h>

#include "platform/window/ComObject.h"
#include "sdk/IpcUser.h"
#include "standins/common/Standin.h"
#include "standins/remoteuser/AgentState.h"

namespace {

bool Answer(int property, IpcReply& reply) {
  if (property == kIpcPropConnected) {
    const bool connected = SettingsStore().Get(kConnectedSetting) != 0;
    return CopyToBuffer(connected ? L"1" : L"0", reply.text, std::size(reply.text));
  }
  if (property != kIpcPropPolicyTime) return false;

  const int time = SettingsStore().Get(kPolicyTimeSetting);
  if (time == 0) return false;
  const std::string digits = std::to_string(time);
  memcpy(reply.text, digits.c_str(), digits.size() + 1);
  return true;
}

class IpcUser : public CComObjectRoot, public IIPCUser {
 public:
  BEGIN_COM_MAP(IpcUser)
    COM_INTERFACE_ENTRY(IUnknown)
  END_COM_MAP()

  STDMETHODIMP Start() override { return S_OK; }
  STDMETHODIMP SetOption(int, const void*, int) override { return S_OK; }

  STDMETHODIMP Query(const wchar_t* request, IpcReply* reply) override {
    if (!request || !reply) return E_POINTER;
    return CatchAll(E_INVALIDARG, [&] {
      Json::Value question;
      if (!Json::Reader().parse(ToUtf8(request), question) ||
          question["cmd"] != kIpcQueryProperty) {
        return E_INVALIDARG;
      }
      reply->result = Answer(question["prop"].asInt(), *reply) ? 0 : -1;
      return S_OK;
    });
  }
};

}  // namespace

STANDIN_EXPORT HRESULT CreateIPCUser(DWORD, IIPCUser** out) {
  if (!out) return E_POINTER;
  *out = CComObject<IpcUser>::Create().Detach();
  return *out ? S_OK : E_OUTOFMEMORY;
}
