#pragma once

#include "logs/leak/LeakLogParser.h"
#include "platform/window/Handles.h"
#include "platform/window/String.h"
#include "sdk/LeakLogFormat.h"

// Reads the vulnerability defence's log file. Any thread.
class CLeakLogReader {
 public:
  // Starts from scratch. A file of version 1 is parsed here, a later one by GetRecords.
  BOOL Open(const wchar_t* path);

  // Newest first, or null. With a list the caller gets the lock as well: it may change the list,
  // and must then call Unlock. A file of version 2 or later that does not parse is deleted.
  LeakLogRecords* GetRecords();
  void Unlock() { m_lock.unlock(); }

  // Whether the last attempt found the file open for writing, which soon passes.
  bool WasFileInUse();

 private:
  enum class State { kClosed, kFailed, kOpened, kParsed };
  enum class Load { kParsed, kUnreadable, kDamaged };

  UniqueHandle OpenLog();
  Load LoadRecords(UniqueHandle file);

  State m_state = State::kClosed;
  CString m_path;
  LeakLogFormat::Header m_header{};
  LeakLogRecords m_records;
  bool m_fileInUse = false;
  CCriticalSection m_lock;
};
