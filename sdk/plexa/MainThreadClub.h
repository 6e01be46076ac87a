// The UI-thread dispatcher of the UI engine (plexas.dll).
#pragma once

#include "sdk/Sdk.h"

// A call with its arguments, on its way to the UI thread.
struct ISimpleBindEx {
  virtual int Invoke(int reserved) = 0;
  virtual void Destroy() = 0;
};

using ClubTimerProc = void(UINT timerId, UINT_PTR, void* owner, UINT_PTR, UINT_PTR);

// Lives as long as the library. Calls run in the order in which they were handed over, also
// inside modal loops. Timers belong to the UI thread; the rest may be called on any.
struct IMainThreadClub {
  // Makes the calling thread the UI thread; calling it again changes nothing.
  STDMETHOD_(BOOL, Init)() = 0;
  SDK_UNUSED_SLOTS(1, 3)
  STDMETHOD_(DWORD, GetMainThreadId)() = 0;
  // Returns the timer's id, or 0.
  STDMETHOD_(UINT, SetTimer)
  (UINT elapseMs, void* owner, UINT_PTR, UINT_PTR, ClubTimerProc* proc) = 0;
  STDMETHOD_(void, KillTimer)(UINT timerId) = 0;
  // Returns the call's result once it ran, or 0 when the dispatcher shut down before it could.
  // The object stays the caller's.
  STDMETHOD_(int, SendTask)(ISimpleBindEx* call, int reserved) = 0;
  // With `destroy` the dispatcher owns the object, also when it answers FALSE and never runs it.
  STDMETHOD_(BOOL, PostTask)(ISimpleBindEx* call, BOOL destroy, int reserved) = 0;
};

// Export "GetMainThreadClub".
using GetMainThreadClubFn = IMainThreadClub*();

// Export "UninitMainThreadClub": drops what is queued and releases every waiting sender.
using UninitMainThreadClubFn = void();
