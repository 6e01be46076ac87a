#pragma once

#include "update/Observers.h"
#include "update/button/BaseTipsWnd.h"

// One line about the update that runs, for while the pointer is over the checking animation. What
// it hears also sets the update button's look. UI thread.
class CUpdateTipsWnd final : public BaseTipsWnd<CUpdateTipsWnd>,
                             public IViewObserver,
                             public IDownLoaderCallback {
 public:
  static CUpdateTipsWnd* GetInstance();

  BOOL InitElements() { return BindTextElement(); }
  void RefreshText() {}

  // Lets go of the engine's objects.
  void Destroy();

  LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetOwnerValue(INotifySubject*) override {}
  BOOL CanNotify() const override { return TRUE; }
  void OnDownloadProgress(DWORD, DWORD, DWORD) override {}

 private:
  BOOL BindTextElement();

  // An empty text changes nothing.
  void SetTipsText(const CString& text);

  CComPtr<IplexaElement> m_pText;
};
