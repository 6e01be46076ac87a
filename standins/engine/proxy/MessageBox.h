#pragma once

#include "sdk/plexa/Proxy.h"

namespace plexa_proxy {

class MessageBoxService : public IPlexaMessageBox {
 public:
  STDMETHODIMP_(int)
  Show(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags, int, int, int) override;
};

}  // namespace plexa_proxy
