#pragma once

#include "sdk/HostSetting.h"
#include "ui/PlexaDialog.h"
#include "ui/engine/UiThread.h"

class CMainDlg;

// Asks for a name and a password, or a one-time password. UI thread.
//
// Without an owner it is the start-up dialog, and ends its message loop with one of the results
// below. With one it stands over the locked main window, which it unlocks or closes.
class CLoginDlg final : public CPlexaDialog {
 public:
  static constexpr int kSignedIn = 1;
  static constexpr int kClosed = 2;

  explicit CLoginDlg(CMainDlg* owner);

  void ShowDialog(BOOL show);

  // Whether both are filled in and the name is a built-in role's; tells the user when not.
  static bool CheckRoleName(const CString& user, const CString& password);

 private:
  bool OnBeforeBuild() override;
  bool BindElements() override;
  void OnOpened() override;
  void OnOK() override { OnLogin(); }
  void OnCloseRequest(LPARAM) override { CloseWithResult(kClosed); }
  void OnDestroyed() override;
  UINT OnElementClick(int id, IDispatch*) override;

  // After a run of wrong tries the answer waits, and meanwhile the dialog takes no other.
  void OnLogin();
  void Answer(const CString& name, const CString& password);
  bool SignInAccount(const CString& name, const CString& password);
  bool SignInWithOtp(const CString& name, const CString& password);
  void Refuse(const CString& name);
  void CloseWithResult(int result);

  CComPtr<IplexaEdit> m_pUserEdit;
  CComPtr<IplexaEdit> m_pPasswordEdit;
  CComPtr<IplexaElement> m_pLoginButton;
  UiTimer m_answerDelay;
  IHostSetting* m_pHostSetting = nullptr;  // Null when the library is missing.
  CMainDlg* const m_pOwner;
};
