/*
 * Keeps one overlapped directory read pending on the log's folder and turns each completion into a
 * yes or no about the log file. Start opens the folder and issues the first read; TakeChanges
 * collects a finished read, then issues the next into the same buffer. A failure closes the
 * folder, which stops the watch until Start succeeds again.
 */
#include "logs/leak/LeakLogWatch.h"

#include "host/log/MyLog.h"
#include "sdk/LeakLogFormat.h"

namespace {

void LogOverflow() {
  LogTrace(L"存储变更信息的内存溢出！");
}

bool NamesTheLog(const std::byte* changes) {
  for (;;) {
    // Each offset counts from the current entry, and 0 marks the last. The name has no terminating
    // zero and its length is in bytes, hence the division.
    const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes);
    const CString name(change->FileName,
                       static_cast<int>(change->FileNameLength / sizeof(wchar_t)));
    if (name.CompareNoCase(LeakLogFormat::kFileName) == 0) return true;
    if (change->NextEntryOffset == 0) return false;
    changes += change->NextEntryOffset;
  }
}

}  // namespace

CLeakLogWatch::~CLeakLogWatch() {
  if (!m_hFolder) return;
  CancelIo(m_hFolder.get());
  DWORD size = 0;
  // The system may write to m_read and m_changes until the cancelled read has completed, so they
  // must not go away before this wait returns.
  GetOverlappedResult(m_hFolder.get(), &m_read, &size, TRUE);
}

void CLeakLogWatch::Start() {
  if (!m_hEvent) m_hEvent = CreateManualResetEvent();
  if (m_hFolder || !m_hEvent) return;

  m_hFolder = AdoptHandle(CreateFileW(m_folder, FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
  if (m_hFolder) {
    IssueRead();
  } else {
    LogTrace(L"打开目录 %s 失败，不能获得实时漏洞日志信息， gle：%d", m_folder, GetLastError());
  }
}

bool CLeakLogWatch::TakeChanges() {
  DWORD size = 0;
  if (!GetOverlappedResult(m_hFolder.get(), &m_read, &size, TRUE)) {
    const DWORD error = GetLastError();
    if (error != ERROR_NOTIFY_ENUM_DIR) {
      GiveUp(error);
      return false;
    }
    size = 0;
  }

  // Changes that did not fit into the buffer are lost, and the log's may be among them.
  if (size == 0) LogOverflow();
  // The names must be examined before IssueRead hands the buffer back to the system.
  const bool changed = size == 0 || NamesTheLog(m_changes);
  IssueRead();
  return changed;
}

void CLeakLogWatch::IssueRead() {
  const auto issue = [&] {
    m_read = {};
    m_read.hEvent = m_hEvent.get();
    ResetEvent(m_read.hEvent);
    return ReadDirectoryChangesW(m_hFolder.get(), m_changes, sizeof m_changes, FALSE,
                                 FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE, nullptr,
                                 &m_read, nullptr);
  };
  if (issue()) return;
  if (GetLastError() == ERROR_NOTIFY_ENUM_DIR) {
    LogOverflow();
    if (issue()) return;
  }
  GiveUp(GetLastError());
}

void CLeakLogWatch::GiveUp(DWORD error) {
  m_hFolder.reset();
  if (error == ERROR_INVALID_FUNCTION) {
    LogTrace(L"系统不支持!");
  } else {
    LogTrace(L"监控漏洞日志文件 %s 失败，不能获得实时的漏洞拦截信息，gle: %d!", m_folder, error);
  }
}
