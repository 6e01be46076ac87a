#pragma once

#include <atomic>
#include <memory>

#include "host/Lifetime.h"
#include "host/TimeMgr.h"
#include "sdk/IpcUser.h"
#include "update/button/BaseTipsWnd.h"

// The tips of the update button: the date of the virus definitions, and the connection to the
// management server, which a thread asks the client agent about every minute. UI thread, but for
// SetConnectState.
class CMainTipsWnd final : public BaseTipsWnd<CMainTipsWnd>, public ITimeMgrCallBack {
 public:
  enum CONNECT_SERVER_STATE {
    kConnecting = 0,
    kConnected = 1,
    kNotConnected = 2,
    kQueryFailed = 3,
  };

  static CMainTipsWnd* GetInstance();

  BOOL InitElements();
  void RefreshText();

  // Lets go of the engine's objects, and tells the thread to end without waiting for it: it may be
  // inside the agent's library for any time.
  void Destroy();

  void StartPollThread();
  void WakePollThread();
  void StopPollThread();

  // Any thread; it waits for the UI thread.
  void SetConnectState(CONNECT_SERVER_STATE state);

  void Grow(int dx, int dy);

  void FadeIn();
  void OnTimeMgrTimer() override;

 private:
  // Shared with the thread, which may outlive our interest in it.
  struct PollEvents {
    UniqueHandle stop = CreateManualResetEvent();
    UniqueHandle wake = CreateAutoResetEvent();
  };

  void Poll();
  UniqueHandle DismissPollThread();

  CString GetStateLine() const;
  void SetTexts(const CString& library, const CString& state, const CString& hint);
  void Relayout();

  CComPtr<IplexaElement> m_pLibraryLine;
  CComPtr<Iplexa> m_pStateLine;
  CComPtr<IplexaElement> m_pHintLine;
  std::shared_ptr<PollEvents> m_pPollEvents;
  UniqueHandle m_hPollThread;
  std::atomic<CONNECT_SERVER_STATE> m_state = kConnecting;
  SIZE m_baseRootSize{};
  SIZE m_baseTextSize{};
  Lifetime m_lifetime;
};

// The text of a reply that holds bytes of the ANSI code page, with or without a terminator.
CString ReadNarrowReply(const IpcReply& reply);
