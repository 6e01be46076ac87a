#pragma once

#include <vector>

#include "platform/window/Handles.h"

// The named mutexes with which the process marks itself. Any thread may add one, but the system
// lets only the thread that owns a mutex release it.
class CSafeMutex {
 public:
  virtual ~CSafeMutex() { ReleaseAll(); }

  // A name that exists already is kept too, without being owned.
  BOOL Acquire(const wchar_t* name);
  BOOL ReleaseAll();

  // TRUE when `instanceName` exists and a verified process of that program runs. `window`, which
  // may be null, then gets that process's window of the class.
  BOOL IsAnotherInstanceRunning(const wchar_t* markerName, const wchar_t* instanceName,
                                const wchar_t* windowClass, const wchar_t* exeName, HWND* window);

  // Appends the other processes of that program whose file the verifier approves.
  static void FindVerifiedProcesses(const wchar_t* exeName, std::vector<DWORD>* ids);

 private:
  void Keep(UniqueHandle mutex);

  CCriticalSection m_lock;
  std::vector<UniqueHandle> m_handles;
};

BOOL IsVerifiedProcess(DWORD processId);
