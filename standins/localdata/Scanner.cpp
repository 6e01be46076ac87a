#include "standins/localdata/Scanner.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <mutex>

#include "platform/window/Thread.h"
#include "standins/localdata/FileHasher.h"

namespace localdata {
namespace {

constexpr DWORD kProgressIntervalMs = 100;

// More than this many readers only make a disk seek.
constexpr DWORD kMaxReaders = 4;

// The files under the roots, depth first. It holds one open listing for each level.
class FileWalker {
 public:
  FileWalker(const ScanRequest& request, std::function<void()> betweenEntries)
      : m_request(request), m_betweenEntries(std::move(betweenEntries)) {}

  bool HasListedAnything() const { return m_hasListed; }

  std::optional<CString> Next() {
    while (Advance()) {
      m_betweenEntries();
      const std::wstring_view name = m_found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (m_found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;

      CString path = m_levels.back().folder + L"\\" + m_found.cFileName;
      if (!m_request.exceptions.empty() && m_request.exceptions.contains(FoldCase(path))) continue;
      if (!(m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
      m_levels.push_back({std::move(path), nullptr});
    }
    return std::nullopt;
  }

 private:
  struct Level {
    CString folder;
    Unique<HANDLE, &FindClose> listing;
  };

  // Puts the next entry of the innermost folder that has one into m_found.
  bool Advance() {
    for (;; m_levels.pop_back()) {
      if (m_levels.empty()) {
        if (m_nextRoot == m_request.roots.size()) return false;
        // Without the backslash "C:" would be the drive's current folder.
        const CString root =
            GetAbsolutePath(m_request.roots[m_nextRoot++] + L"\\").TrimRight(L"\\");
        m_levels.push_back({root, nullptr});
      }
      Level& level = m_levels.back();
      if (level.listing ? FindNextFileW(level.listing.get(), &m_found) : Open(level)) return true;
    }
  }

  bool Open(Level& level) {
    const HANDLE listing = FindFirstFileW(GetUnlimitedPath(level.folder) + L"\\*", &m_found);
    if (listing != INVALID_HANDLE_VALUE) level.listing.reset(listing);
    // An empty drive has not even ".".
    m_hasListed |= level.listing || GetLastError() == ERROR_FILE_NOT_FOUND;
    return level.listing != nullptr;
  }

  const ScanRequest& m_request;
  std::function<void()> m_betweenEntries;
  size_t m_nextRoot = 0;
  std::vector<Level> m_levels;
  WIN32_FIND_DATAW m_found = {};
  bool m_hasListed = false;
};

// The readers share one walk. The calling thread walks ahead of them on its own, only to count.
class Scan {
 public:
  Scan(const Job& job, const ScanRequest& request)
      : m_job(job), m_request(request), m_walker(request, [this] { ThrowIfOver(); }) {}

  ~Scan() {
    m_isAbandoned = true;
    for (const UniqueHandle& reader : m_readers)
      WaitForSingleObject(reader.get(), INFINITE);
  }

  ScanProgress Run() {
    StartReaders();
    CountFiles();
    for (const UniqueHandle& reader : m_readers) {
      while (WaitForSingleObject(reader.get(), kProgressIntervalMs) == WAIT_TIMEOUT)
        Report();
    }
    if (m_failure) std::rethrow_exception(m_failure);
    if (!m_request.roots.empty() && !m_walker.HasListedAnything()) throw TaskError{ENOENT};
    m_progress.filesInAll = m_filesDone;
    Report();
    return m_progress;
  }

 private:
  void ThrowIfOver() const {
    if (m_isAbandoned || m_job.IsStopped()) throw JobStopped();
  }

  void StartReaders() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    m_readers.resize(std::clamp<DWORD>(system.dwNumberOfProcessors, 1, kMaxReaders));
    for (UniqueHandle& reader : m_readers) {
      reader = StartThread([this] { ReadFiles(); });
      if (!reader) throw TaskError{EAGAIN};
    }
  }

  void ReadFiles() try {
    FileHasher hasher([this] { ThrowIfOver(); });
    while (const auto path = TakeFile()) {
      bool isUnreadable = false;
      auto program = hasher.ReadProgram(*path, &isUnreadable);
      if (program || isUnreadable) {
        const std::scoped_lock lock(m_resultLock);
        program ? m_request.onProgram(std::move(*program)) : m_request.onUnreadable(*path);
      }
      m_programs += program.has_value();
      m_unreadable += isUnreadable;
      ++m_filesDone;
    }
  } catch (...) {
    if (!m_isAbandoned.exchange(true)) m_failure = std::current_exception();
  }

  std::optional<CString> TakeFile() {
    const std::scoped_lock lock(m_walkerLock);
    return m_walker.Next();
  }

  void CountFiles() {
    FileWalker walker(m_request, [this] {
      m_job.ThrowIfStopped();
      if (GetTickCount() - m_reportedAt >= kProgressIntervalMs) Report();
    });
    int count = 0;
    while (!m_isAbandoned && walker.Next())
      ++count;
    m_progress.filesInAll = count;
  }

  void Report() {
    const int done = m_filesDone;
    m_progress.programs = m_programs;
    m_progress.filesSeen = done - m_unreadable;
    if (m_progress.filesInAll > 0) {
      m_progress.percent = static_cast<int>(std::min<int64_t>(
          m_request.lastPercent, int64_t{done} * m_request.lastPercent / m_progress.filesInAll));
    }
    m_request.onProgress(m_progress);
    m_reportedAt = GetTickCount();
  }

  const Job& m_job;
  const ScanRequest& m_request;

  // The calling thread's.
  std::vector<UniqueHandle> m_readers;
  ScanProgress m_progress;
  DWORD m_reportedAt = GetTickCount();

  CCriticalSection m_walkerLock;
  FileWalker m_walker;
  CCriticalSection m_resultLock;
  std::atomic<int> m_programs = 0;
  std::atomic<int> m_unreadable = 0;
  std::atomic<int> m_filesDone = 0;
  std::atomic<bool> m_isAbandoned = false;
  std::exception_ptr m_failure;  // The first reader's to fail; read once all have ended.
};

}  // namespace

ScanProgress ScanForPrograms(const Job& job, const ScanRequest& request) {
  return Scan(job, request).Run();
}

}  // namespace localdata
