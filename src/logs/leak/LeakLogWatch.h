#pragma once

#include <cstddef>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// Watches the folder of the vulnerability log for changes of that file. It belongs to one thread,
// since Windows XP lets only the thread that began a read cancel it.
class CLeakLogWatch {
 public:
  explicit CLeakLogWatch(const CString& folder) : m_folder(folder) {}
  CLeakLogWatch(const CLeakLogWatch&) = delete;
  CLeakLogWatch& operator=(const CLeakLogWatch&) = delete;
  ~CLeakLogWatch();

  // Nothing happens while it is watching. A failure is logged, and may be tried again.
  void Start();

  // Signalled when something in the folder has changed; null while it is not watching.
  HANDLE GetEvent() const { return m_hFolder ? m_hEvent.get() : nullptr; }

  // After the event: whether the log may have changed. The watch goes on if it can.
  bool TakeChanges();

 private:
  void IssueRead();
  void GiveUp(DWORD error);

  const CString m_folder;
  // While the folder is open a read is pending, and the system owns the last two members.
  UniqueHandle m_hFolder;
  UniqueHandle m_hEvent;
  OVERLAPPED m_read{};
  alignas(FILE_NOTIFY_INFORMATION) std::byte m_changes[4096];
};
