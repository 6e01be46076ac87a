// Process-wide objects: created under a lock on first use, destroyed at exit.
#pragma once

#include <loki/Singleton.h>

#include <atomic>

#include "platform/window/Handles.h"

struct ILockerModeEx {
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

 protected:
  ~ILockerModeEx() = default;
};

class YELKLockerCSEx final : public ILockerModeEx {
 public:
  void Lock() override { m_section.lock(); }
  void Unlock() override { m_section.unlock(); }

 private:
  CCriticalSection m_section;
};

// Holds the locker for a scope; with a null locker it does nothing.
class LockerGuard {
 public:
  explicit LockerGuard(ILockerModeEx* locker) : m_pLocker(locker) {
    if (m_pLocker) m_pLocker->Lock();
  }
  LockerGuard(const LockerGuard&) = delete;
  LockerGuard& operator=(const LockerGuard&) = delete;
  ~LockerGuard() {
    if (m_pLocker) m_pLocker->Unlock();
  }

 private:
  ILockerModeEx* m_pLocker;
};

// Loki's threading policy: one lock for each class, which is never destroyed, so that it still
// works for a use after the instance has gone.
template <class Host, class>
struct ClassLevelLocking {
  using VolatileType = std::atomic<Host>;

  struct Lock : LockerGuard {
    Lock() : LockerGuard(Locker()) {}
  };

  static ILockerModeEx* Locker() {
    static auto* const locker = new YELKLockerCSEx;
    return locker;
  }
};

// Singleton<T>::Instance() after the destruction throws std::logic_error "Dead Reference Detected".
template <class T>
using Singleton =
    Loki::SingletonHolder<T, Loki::CreateUsingNew, Loki::DefaultLifetime, ClassLevelLocking>;
