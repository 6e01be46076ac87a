#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "host/Actor.h"
#include "host/Lifetime.h"
#include "platform/window/Handles.h"

// Waits on the sources' change events, and tells the UI thread when the chosen one was set. Its
// thread only ever posts, so the UI thread can wait for it. UI thread.
class CChangeWatcher final : private IActorCallBack {
 public:
  explicit CChangeWatcher(std::function<void()> onChange) : m_onChange(std::move(onChange)) {}
  ~CChangeWatcher();

  // The events outlive this object. Nothing happens when there are none, or it is running already.
  void Start(const std::vector<HANDLE>& events);

  // The other events are consumed and ignored; with null, all are.
  void Choose(HANDLE event) { m_hChosen = event; }

 private:
  void OnActorRun(Actor* actor) override;
  void Report();

  const std::function<void()> m_onChange;
  const UniqueHandle m_hStop = CreateManualResetEvent();
  std::vector<HANDLE> m_handles;  // The stop event, then the sources'.
  std::atomic<HANDLE> m_hChosen = nullptr;
  std::atomic<HANDLE> m_hUnreported = nullptr;  // However many changes come, one call is queued.
  Lifetime m_lifetime;
  Actor m_actor;
};
