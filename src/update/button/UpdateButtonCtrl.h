#pragma once

#include "update/UpdateResMgr.h"
#include "update/button/UpdateBtn.h"

// The status bar's title line and, at its right, the update button with its two animations and
// the balloon that tells a result. UI thread.
class UpdateButtonCtrl {
 public:
  enum State { kIdle = 0, kChecking = 1, kHidden = 2, kResult = 3 };

  static UpdateButtonCtrl* GetInstance();

  // Only the first success has an effect.
  BOOL LoadResources(const CString& path);

  // FALSE when the status bar lacks one of the elements.
  BOOL Create(IplexaContainer* statusBar);

  // Lets go of the engine's objects.
  void Destroy();

  State GetState() const { return m_state; }

  // kHidden is only left by force, and a result that the user has not seen yet only for another
  // state than kIdle: the end of an update often comes in several steps, after the result.
  void SetState(State state, BOOL force);

  // `result` is an UpdateResult. FALSE without the balloon, and for showing it unless idle or
  // showing another result.
  BOOL ShowUpdateResult(BOOL show, int result);

  // The pointer has been over the result.
  void OnResultSeen();

  // The click.
  void RequestUpdate();

  void SetConnectIcon(BOOL connected);

 private:
  void ApplyDefaultLook(IplexaContainer* statusBar);
  void ApplyCustomLook(IplexaContainer* statusBar, const CString& title);
  void SetTitle(const CString& title);
  void PlaceButton(IplexaContainer* statusBar, IplexaElement* anchor);
  CComPtr<CUpdateBtn> CreateAnimation(IplexaContainer* statusBar, const wchar_t* key, UINT frames);
  void HideAll();
  BOOL SetResultText(int result);

  CComPtr<Iplexa> m_pVersion;
  CComPtr<Iplexa> m_pTitle;
  CComPtr<IplexaElement> m_pButton;
  CComPtr<IplexaElement> m_pBadge;
  CComPtr<IplexaContainer> m_pBalloon;
  CComPtr<CUpdateBtn> m_pChecking;  // Both are null for a product without an update button.
  CComPtr<CUpdateBtn> m_pResult;
  State m_state = kIdle;
  bool m_bResultUnseen = false;
  CUpdateResMgr m_resources;
};

enum TipsKind { kServerTips = 0, kUpdateTips = 1 };

// FALSE when that window does not exist.
BOOL ShowTipsWnd(BOOL show, TipsKind which);
