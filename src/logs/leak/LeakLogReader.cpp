#include "logs/leak/LeakLogReader.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "host/log/MyLog.h"
#include "platform/window/Boundary.h"
#include "platform/window/File.h"

namespace {

constexpr DWORD kHeaderSize = sizeof(LeakLogFormat::Header);

// Never ERROR_SUCCESS: a call that failed without saying why still failed.
DWORD GetFailure() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_READ_FAULT;
}

bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// Read, not mapped: a disk error is then a failed call instead of the end of the process. A piece
// at a time, so that the largest file takes no more memory than the smallest. Answers the error of
// a failed read, or ERROR_HANDLE_EOF when the file ends with its header.
DWORD ReadRecordArea(HANDLE file, LeakLogParser& parser) {
  constexpr size_t kPiece = 1 << 20;  // Windows XP refuses very large reads.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return GetFailure();
  if (size.QuadPart <= kHeaderSize) return ERROR_HANDLE_EOF;
  if (SetFilePointer(file, kHeaderSize, nullptr, FILE_BEGIN) != kHeaderSize) return GetFailure();

  std::vector<char> buffer(kLeakLogReach + kPiece);
  size_t held = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data() + held, static_cast<DWORD>(buffer.size() - held), &read,
                  nullptr)) {
      return GetFailure();
    }
    held += read;
    const bool atEnd = read == 0;
    const size_t done = parser.Parse({buffer.data(), held}, atEnd);
    if (atEnd || parser.IsDamaged()) return ERROR_SUCCESS;
    std::memmove(buffer.data(), buffer.data() + done, held - done);
    held -= done;
  }
}

}  // namespace

BOOL CLeakLogReader::Open(const wchar_t* path) {
  const std::scoped_lock lock(m_lock);
  m_state = State::kFailed;
  m_path = path;
  m_records.clear();

  UniqueHandle file = OpenLog();
  if (!file || !ReadExactly(file.get(), &m_header, kHeaderSize)) return FALSE;
  if (m_header.version >= 2) {
    m_state = State::kOpened;
    return TRUE;
  }
  return m_header.version == 1 && m_header.hasRecords &&
         LoadRecords(std::move(file)) == Load::kParsed;
}

LeakLogRecords* CLeakLogReader::GetRecords() {
  std::unique_lock lock(m_lock);
  if (m_state == State::kOpened && LoadRecords(OpenLog()) == Load::kDamaged) {
    const DWORD error = DeleteFileW(m_path) ? ERROR_SUCCESS : GetLastError();
    LogTrace(L"[漏洞防御日志]删除文件%s, ErrorCode:%d", m_path, error);
  }
  if (m_state != State::kParsed) return nullptr;

  lock.release();
  return &m_records;
}

bool CLeakLogReader::WasFileInUse() {
  const std::scoped_lock lock(m_lock);
  return m_fileInUse;
}

// Never beside a writer: its half-written record would look like damage.
UniqueHandle CLeakLogReader::OpenLog() {
  UniqueHandle file = OpenFileHandle(m_path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  m_fileInUse = !file && GetLastError() == ERROR_SHARING_VIOLATION;
  return file;
}

CLeakLogReader::Load CLeakLogReader::LoadRecords(UniqueHandle file) {
  if (!file) return Load::kUnreadable;
  std::optional<LeakLogRecords> records;
  // A file of more records than memory holds is refused as unreadable.
  const DWORD error = CatchExpected<std::bad_alloc>(DWORD{ERROR_NOT_ENOUGH_MEMORY}, [&] {
    LeakLogParser parser;
    const DWORD readError = ReadRecordArea(file.get(), parser);
    if (readError == ERROR_SUCCESS) records = parser.TakeRecords();
    return readError;
  });
  file.reset();  // The writer is locked out until here.

  // A file that could not be read is not a damaged one.
  if (error != ERROR_SUCCESS) {
    if (error != ERROR_HANDLE_EOF)
      LogTrace(L"[漏洞防御日志]读取文件%s失败, ErrorCode:%d", m_path, error);
    return Load::kUnreadable;
  }
  if (!records) return Load::kDamaged;
  m_records = std::move(*records);
  m_state = State::kParsed;
  return Load::kParsed;
}
