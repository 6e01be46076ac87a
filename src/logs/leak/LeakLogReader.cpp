#include "logs/leak/LeakLogReader.h"

#include <mutex>

#include "host/log/MyLog.h"
#include "platform/window/Boundary.h"
#include "platform/window/File.h"

namespace {

constexpr DWORD kHeaderSize = sizeof(LeakLogFormat::Header);

bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// Read, not mapped: a disk error is then a failed call instead of the end of the process.
std::optional<std::string> ReadRecordArea(HANDLE file) {
  constexpr size_t kChunk = 1 << 20;  // Windows XP refuses very large reads.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= kHeaderSize || size.QuadPart > MAXLONG ||
      SetFilePointer(file, kHeaderSize, nullptr, FILE_BEGIN) != kHeaderSize) {
    return std::nullopt;
  }
  std::string bytes(size.LowPart - kHeaderSize, '\0');
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const auto count = static_cast<DWORD>(std::min(kChunk, bytes.size() - at));
    if (!ReadExactly(file, &bytes[at], count)) return std::nullopt;
  }
  return bytes;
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
  // A file too large for the memory is not a damaged one.
  return CatchAll(Load::kUnreadable, [&] {
    const std::optional<std::string> bytes = file ? ReadRecordArea(file.get()) : std::nullopt;
    file.reset();  // The writer is locked out until here.
    if (!bytes) return Load::kUnreadable;

    std::optional<LeakLogRecords> records = ParseLeakLogRecords(*bytes);
    if (!records) return Load::kDamaged;
    m_records = std::move(*records);
    m_state = State::kParsed;
    return Load::kParsed;
  });
}
