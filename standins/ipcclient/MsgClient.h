#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "sdk/MsgClient.h"
#include "standins/ipcclient/Pipe.h"

// Why a message was not delivered.
constexpr UINT32 kMsgNoEndpoint = 1;
constexpr UINT32 kMsgNotSubscribed = 2;
constexpr UINT32 kMsgLost = 3;

constexpr UINT kMaxMsgBytes = 1024 * 1024;

// One endpoint of the bus. There is no broker: each endpoint listens on a pipe of its own, and a
// sender calls it once for each message. One thread listens; another sends and runs the callbacks,
// so messages keep their order and a slow callback holds up no sender.
class MsgClient final : public IMsgClient {
 public:
  MsgClient();
  // Waits for a running callback, and drops what is queued.
  ~MsgClient();

  BOOL Register(UINT endpoint, int mode) override;
  BOOL Send(const MsgTarget* target, UINT type, const char* body, UINT length,
            UINT* messageId) override;
  BOOL Subscribe(UINT type, int reserved) override;
  BOOL SetReceiveCallback(MsgReceiveProc* callback, void* context) override;
  BOOL SetSendResultCallback(MsgSendResultProc* callback, void* context) override;

 private:
  template <class Proc>
  struct Callback {
    Proc* proc = nullptr;
    void* context = nullptr;

    template <class... Args>
    void operator()(Args... args) const {
      if (proc) proc(args..., context);
    }
  };

  template <class T>
  T ReadLocked(const T& member) {
    const std::scoped_lock lock(m_lock);
    return member;
  }

  bool HasRoom();
  void Enqueue(std::function<void()> task);
  void RunTasks();

  UINT32 Deliver(UINT endpoint, const std::string& packet);
  void ServeCaller(Pipe& pipe);

  UniqueHandle m_hStop = CreateManualResetEvent();
  UniqueHandle m_hQueued = CreateAutoResetEvent();
  CCriticalSection m_lock;  // Guards all below.
  std::deque<std::function<void()>> m_tasks;
  std::set<UINT> m_subscriptions;
  Callback<MsgReceiveProc> m_onReceive;
  Callback<MsgSendResultProc> m_onSendResult;
  UINT m_lastId = 0;
  UniqueHandle m_hListener;
  UniqueHandle m_hWorker;
};
