#include "logs/ChangeWatcher.h"

#include "ui/engine/UiThread.h"

CChangeWatcher::~CChangeWatcher() {
  SetEvent(m_hStop.get());
  m_actor.Stop();
}

void CChangeWatcher::Start(const std::vector<HANDLE>& events) {
  if (events.empty() || m_actor.IsRunning(0)) return;
  m_handles = {m_hStop.get()};
  m_handles.insert(m_handles.end(), events.begin(), events.end());
  m_actor.Start(this, false);
}

void CChangeWatcher::OnActorRun(Actor*) {
  const auto count = static_cast<DWORD>(m_handles.size());
  for (;;) {
    const DWORD index = WaitForMultipleObjects(count, m_handles.data(), FALSE, INFINITE);
    if (index == 0 || index >= count) return;

    const HANDLE changed = m_handles[index];
    if (changed == m_hChosen && !m_hUnreported.exchange(changed)) {
      PostToUiThread(m_lifetime, [this] { Report(); });
    }
  }
}

void CChangeWatcher::Report() {
  if (m_hUnreported.exchange(nullptr) == m_hChosen) m_onChange();
}
