#include "platform/window/Module.h"

#include <algorithm>
#include <mutex>
#include <ranges>

extern "C" IMAGE_DOS_HEADER __ImageBase;  // Defined by the linker.

CAppModule _Module;

HMODULE GetOwnModule() {
  return reinterpret_cast<HMODULE>(&__ImageBase);
}

int CMessageLoop::Run() {
  for (MSG message{};;) {
    if (!m_idleHandlers.empty() && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) OnIdle();
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return static_cast<int>(message.wParam);
    if (PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The filter added last is asked first: it belongs to the window opened last.
bool CMessageLoop::PreTranslateMessage(MSG& message) {
  const std::vector snapshot = m_filters;
  return std::ranges::any_of(snapshot | std::views::reverse, [&](CMessageFilter* filter) {
    return std::ranges::count(m_filters, filter) > 0 && filter->PreTranslateMessage(&message);
  });
}

void CMessageLoop::OnIdle() {
  for (CIdleHandler* handler : std::vector(m_idleHandlers)) {
    if (std::ranges::count(m_idleHandlers, handler) > 0) handler->OnIdle();
  }
}

HRESULT CAppModule::Init(HINSTANCE instance) {
  m_hInstance = instance;
  return S_OK;
}

void CAppModule::Term() {
  const std::scoped_lock lock(m_loopLock);
  m_loops.clear();
}

HINSTANCE CAppModule::GetModuleInstance() const {
  return m_hInstance ? m_hInstance : GetOwnModule();
}

HINSTANCE CAppModule::GetResourceInstance() const {
  return m_hResources ? m_hResources : GetOwnModule();
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* loop) {
  const std::scoped_lock lock(m_loopLock);
  return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

BOOL CAppModule::RemoveMessageLoop() {
  const std::scoped_lock lock(m_loopLock);
  return m_loops.erase(GetCurrentThreadId()) > 0;
}

CMessageLoop* CAppModule::GetMessageLoop() {
  const std::scoped_lock lock(m_loopLock);
  const auto found = m_loops.find(GetCurrentThreadId());
  return found == m_loops.end() ? nullptr : found->second;
}
