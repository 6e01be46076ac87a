#pragma once

#include <map>
#include <memory>

#include "host/Lifetime.h"
#include "platform/window/Window.h"
#include "sdk/plexa/Elements.h"
#include "ui/AwaitedDialog.h"
#include "ui/MainWindow.h"
#include "ui/engine/UiThread.h"
#include "update/dialog/PolicyStatus.h"
#include "update/dialog/UpdateFlow.h"
#include "update/dialog/UpdatePages.h"

// Follows an update through its pages, and shows when the policies were last updated. Its window
// is made by the first Show and goes with its owner; closing only hides it. UI thread, but for
// SetPolicyState. The agent's news come through Notify and its time-outs through timers of the
// dispatcher: never as messages to the window, which any program on the desktop could post.
class CUpdateDlg final
    : public CWindowImpl<CUpdateDlg, CWinTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                                    plexasUI::kWindowEngineContent,
                                                0>>,
      public CPlexaEventSink,
      public IUpdateDlgObserver,
      private UpdateFlow::IView {
 public:
  DECLARE_WND_CLASS_EX(L"MarvoltUpdateWndClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

  BEGIN_MSG_MAP(CUpdateDlg)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnShowing)
    MESSAGE_HANDLER(WM_STYLECHANGING, OnShowing)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnRaised)
    MESSAGE_HANDLER(WM_ACTIVATE, OnRaised)
    MESSAGE_HANDLER(WM_SETCURSOR, OnRaised)
    MESSAGE_HANDLER(GetLoginTimeoutMessage(), OnOwnerLocked)
  END_MSG_MAP()

  static CUpdateDlg* GetInstance();

  void SetOwnerDlg(IMainWindow* owner) { m_pOwner = owner; }
  void SetState(UpdateState state) { m_flow.SetState(state); }
  HWND GetHostHwnd() const;

  // Any thread; it waits for the UI thread.
  void SetPolicyState(PolicyUpdateState state, const wchar_t* text);

  LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetOwnerValue(INotifySubject* subject) override { m_pSubject = subject; }
  BOOL CanNotify() const override { return m_hWnd && !m_bClosed; }
  void Show(HWND owner) override;
  BOOL IsVisible() const override;
  bool IsOwnerLocked() const override { return m_pOwner && m_pOwner->IsLockOverlayVisible(); }

 private:
  enum ElementId {
    kPageHost = 1079,
    kTitleLine = 1177,
    kProgramVersionLine = 1207,
    kVirusLibLine = 1208,
    kBottomButton = 1209,
    kPolicyButton = 1210,
    kPolicyMark = 1211,
    kPolicyLine = 1212,
    kLeakLibLine = 1220,
    kBackground = 8066,
  };

  // All that the engine has made; it goes with the window.
  struct Content {
    PlexaWindowContent layout;
    CUpdateResMgr texts;
    CCheckUpdatePage checking;
    CUpdateProgressPage progress;
    CUpdateErrorPage error;
    CUpdateResultPage result;
    CGameModePage gameMode;
    CUpdateNoNewVersionPage noNewVersion;
    std::map<UpdateState, IRawUpdateBasePage*> pages;
    IRawUpdateBasePage* currentPage = nullptr;
    CAtlAdviser adviser;
  };

  void OnAgentMessage(UINT message, WPARAM wParam);
  void OnUpdateFinished(int code);
  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnShowing(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnRaised(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnOwnerLocked(UINT, WPARAM, LPARAM, BOOL&);
  UINT OnElementClick(int id, IDispatch* sender) override;

  void OnUpdateTimeout();
  void OnBottomButton();
  void HideWindow();
  void HideToBackground();

  // The content: UpdateDlgContent.cpp.
  BOOL BuildUi();
  BOOL CreatePages();
  void InitControls();
  void ShowLibraryVersions();
  CComPtr<IplexaElement> Find(ElementId id) const;
  void ShowPage(UpdateState state) override;
  void SetButtonText(const wchar_t* key) override;
  void SetPercent(int percent) override;
  void SetError(int code) override;

  void StartTimeout(UINT ms) override {
    m_updateTimeout.Start(ms, [this] { OnUpdateTimeout(); });
  }
  void StopTimeout() override { m_updateTimeout.Stop(); }
  void SetStatusBarState(int state) override;
  void ShowPercentInTips(int percent) override;
  void AnnounceResult(int code) override;

  // The policy line: UpdateDlgPolicy.cpp.
  void BeginPolicyUpdate();
  void OnPolicyUpdateEnd(int result);
  void OnPolicyTimeout();
  void EndPolicyRequest();
  void SetPolicyUpdating(bool updating);
  void RefreshPolicyText();

  UpdateFlow m_flow{*this};
  std::unique_ptr<Content> m_pContent;  // Null when the layout could not be built.
  bool m_bClosed = false;               // Closed on a final page: deaf until it is shown again.
  INotifySubject* m_pSubject = nullptr;
  IMainWindow* m_pOwner = nullptr;
  UiTimer m_updateTimeout;
  PolicyStatus m_policy;
  bool m_bPolicyUpdating = false;
  UiTimer m_policyTimeout;
  AwaitedDialogKeeper m_awaitedDialog;
  Lifetime m_lifetime;
};
