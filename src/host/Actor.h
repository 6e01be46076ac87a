#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

class Actor;

struct IActorCallBack {
  // Once, on the actor's thread. Polls actor->WaitStop between its steps and returns when told to.
  virtual void OnActorRun(Actor* actor) = 0;

 protected:
  ~IActorCallBack() = default;
};

// One piece of work on a thread of its own, which the owner can stop. Start and Stop are the
// owner's; the rest may be called on any thread.
class Actor {
 public:
  static constexpr DWORD kDefaultPatienceMs = 120000;

  // Work that outlasts the patience after a stop is abandoned, never killed. It goes on seeing
  // "stop", also once the actor has been restarted or destroyed.
  explicit Actor(DWORD patienceMs = kDefaultPatienceMs) : m_patienceMs(patienceMs) {}
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;
  virtual ~Actor() { Stop(); }

  // Stops an earlier run first. With `messageLoop` a stop also posts WM_QUIT to the thread.
  HRESULT Start(IActorCallBack* callback, bool messageLoop);

  // Signals and waits. On the actor's own thread it only signals, and answers E_FAIL.
  HRESULT Stop();

  // True when the stop was signalled; false after the time-out or a Wake.
  bool WaitStop(DWORD timeoutMs);
  void Wake();

  // Whether the thread still runs after waiting that long for it.
  bool IsRunning(DWORD timeoutMs);
  bool IsWorkerThread() const;

  // Waits until the processor's load, averaged over `samples` seconds, is at most the percentage.
  // False when the stop came first.
  bool WaitCpuIdle(DWORD samples, DWORD maxBusyPercent);

  // The load between two readings of the system's times, in which the kernel's includes the idle.
  static DWORD BusyPercent(ULONGLONG idle, ULONGLONG kernelAndUser);

 private:
  struct Run;

  // On a worker thread that thread's own run, whatever has become of the actor.
  std::shared_ptr<Run> GetRun() const;

  static thread_local Run* s_ownRun;

  const DWORD m_patienceMs;
  std::atomic<std::shared_ptr<Run>> m_run;
};
