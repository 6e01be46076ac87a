// The module object and the message loops that are registered with it.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "platform/window/Handles.h"

class CMessageFilter {
 public:
  // TRUE when the message has been dealt with and is not to be dispatched.
  virtual BOOL PreTranslateMessage(MSG* message) = 0;

 protected:
  ~CMessageFilter() = default;
};

class CIdleHandler {
 public:
  // Called once each time the queue runs empty. The answer is not used.
  virtual BOOL OnIdle() = 0;

 protected:
  ~CIdleHandler() = default;
};

// Filters and handlers are not owned, and may add and remove each other while they are called.
class CMessageLoop {
 public:
  void AddMessageFilter(CMessageFilter* filter) { m_filters.push_back(filter); }
  void RemoveMessageFilter(CMessageFilter* filter) { std::erase(m_filters, filter); }
  void AddIdleHandler(CIdleHandler* handler) { m_idleHandlers.push_back(handler); }
  void RemoveIdleHandler(CIdleHandler* handler) { std::erase(m_idleHandlers, handler); }

  // Dispatches until WM_QUIT and returns its exit code.
  int Run();

 private:
  bool PreTranslateMessage(MSG& message);
  void OnIdle();

  std::vector<CMessageFilter*> m_filters;
  std::vector<CIdleHandler*> m_idleHandlers;
};

class CAppModule {
 public:
  HRESULT Init(HINSTANCE instance);
  void Term();

  // Window classes are registered with the first, dialogs and texts loaded from the second. Both
  // are the binary that this code is linked into until they are set.
  HINSTANCE GetModuleInstance() const;
  HINSTANCE GetResourceInstance() const;
  void SetResourceInstance(HINSTANCE instance) { m_hResources = instance; }

  // Each thread has at most one loop, which is not owned.
  BOOL AddMessageLoop(CMessageLoop* loop);
  BOOL RemoveMessageLoop();
  CMessageLoop* GetMessageLoop();

 private:
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hResources = nullptr;
  CCriticalSection m_loopLock;
  std::map<DWORD, CMessageLoop*> m_loops;  // By thread id.
};

extern CAppModule _Module;

// The DLL or program that this code is linked into.
HMODULE GetOwnModule();
