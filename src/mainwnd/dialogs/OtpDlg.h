#pragma once

#include "host/HostSettingHolder.h"
#include "host/Messages.h"
#include "ui/PlexaDialog.h"

// The host's one-time-password provider; null, and a line in the log, when the library has none.
UniqueSubInterface<IOtpVerifier> GetOtpVerifier(IHostSetting* settings);

// Shows the host's one-time password, and copies it on request.
class COtpDlg final : public CPlexaDialog {
 public:
  static COtpDlg& GetInstance();

  BEGIN_MSG_MAP(COtpDlg)
    MESSAGE_HANDLER(UM_REFRESH_OTP, OnRefreshCode)
    CHAIN_MSG_MAP(CPlexaDialog)
  END_MSG_MAP()

 private:
  COtpDlg();

  bool OnBeforeBuild() override;
  bool BindElements() override;
  UINT OnElementClick(int id, IDispatch*) override;
  LRESULT OnRefreshCode(UINT, WPARAM, LPARAM, BOOL&);
  bool ShowCode(IOtpVerifier& verifier, bool trustResult);
  bool OnCopyCode();

  IHostSetting3* m_pHostSetting = nullptr;
  // The provider that the opening found, until it has shown the first password.
  UniqueSubInterface<IOtpVerifier> m_pOtpVerifier;
};
