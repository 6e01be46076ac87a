// RemoteUser.dll: there is no client agent here, so the host is not connected to a console.
#include <json/json.h>

#include "platform/window/ComObject.h"
#include "sdk/IpcUser.h"
#include "standins/common/Standin.h"

namespace {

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
      const bool known = question["prop"] == kIpcPropConnected;
      reply->result = known ? 0 : -1;
      CopyToBuffer(known ? L"0" : L"", reply->text, std::size(reply->text));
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
