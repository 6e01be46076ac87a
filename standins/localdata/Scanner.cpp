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

// The files under the roots: those of a folder as it is listed, then its subfolders one after the
// other. It holds one open listing, and the names of the folders still to walk at each level.
//
// How far it has got is the share of the tree that it has walked: each folder's share is split
// evenly among its subfolders, and a folder without any is walked once it is listed.
class FileWalker {
 public:
  FileWalker(
      const ScanRequest& request, std::function<void()> betweenEntries,
      std::function<void(const CString&)> onUnlistable = [](const CString&) {})
      : m_request(request),
        m_betweenEntries(std::move(betweenEntries)),
        m_onUnlistable(std::move(onUnlistable)) {
    std::vector<CString> roots;
    for (const CString& root : request.roots) {
      // Without the backslash "C:" would be the drive's current folder.
      roots.push_back(GetAbsolutePath(root + L"\\").TrimRight(L"\\"));
    }
    if (!roots.empty()) m_levels.push_back({std::move(roots), 0, 1.0 / request.roots.size()});
  }

  bool HasListedAnything() const { return m_hasListed; }
  double GetShareWalked() const { return m_shareWalked; }

  std::optional<CString> Next() {
    while (Advance()) {
      m_betweenEntries();
      const std::wstring_view name = m_found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (m_found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;

      CString path = m_folder + L"\\" + m_found.cFileName;
      if (!m_request.exceptions.empty() && m_request.exceptions.contains(FoldCase(path))) continue;
      if (!(m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
      m_subfolders.push_back(std::move(path));
    }
    return std::nullopt;
  }

 private:
  struct Level {
    std::vector<CString> folders;
    size_t next;
    double share;  // Of each folder.
  };

  // Puts the next entry of the folder being listed, or of the next one that has any, into m_found.
  bool Advance() {
    if (m_listing && FindNextFileW(m_listing.get(), &m_found)) return true;
    for (;;) {
      if (m_listing || !m_folder.IsEmpty()) EndFolder();
      while (!m_levels.empty() && m_levels.back().next == m_levels.back().folders.size())
        m_levels.pop_back();
      if (m_levels.empty()) return false;
      Level& level = m_levels.back();
      m_folder = std::move(level.folders[level.next++]);
      m_folderShare = level.share;
      if (Open()) return true;
    }
  }

  bool Open() {
    const HANDLE listing = FindFirstFileW(GetUnlimitedPath(m_folder) + L"\\*", &m_found);
    if (listing != INVALID_HANDLE_VALUE) {
      m_listing.reset(listing);
      m_hasListed = true;
      return true;
    }
    // An empty drive has not even ".". A folder that is gone by now is nothing to list either.
    const DWORD error = GetLastError();
    m_hasListed |= error == ERROR_FILE_NOT_FOUND;
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) m_onUnlistable(m_folder);
    return false;
  }

  void EndFolder() {
    m_listing.reset();
    m_folder.Empty();
    if (m_subfolders.empty()) {
      m_shareWalked += m_folderShare;
    } else {
      const double share = m_folderShare / m_subfolders.size();
      m_levels.push_back({std::exchange(m_subfolders, {}), 0, share});
    }
  }

  const ScanRequest& m_request;
  std::function<void()> m_betweenEntries;
  std::function<void(const CString&)> m_onUnlistable;
  std::vector<Level> m_levels;
  CString m_folder;  // Being listed.
  double m_folderShare = 0;
  Unique<HANDLE, &FindClose> m_listing;
  std::vector<CString> m_subfolders;  // Of the folder being listed, so far.
  WIN32_FIND_DATAW m_found = {};
  double m_shareWalked = 0;
  bool m_hasListed = false;
};

// The readers share one walk. The calling thread walks ahead of them on its own, only to count.
class Scan {
 public:
  Scan(const Job& job, const ScanRequest& request)
      : m_job(job),
        m_request(request),
        m_walker(
            request, [this] { ThrowIfOver(); },
            [this](const CString& folder) {
              const std::scoped_lock lock(m_resultLock);
              m_request.onUnlistable(folder);
            }) {}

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
    while (!m_isAbandoned && m_counter.Next())
      ++m_counted;
    m_progress.filesInAll = m_counted;
  }

  void Report() {
    const int done = m_filesDone;
    m_progress.programs = m_programs;
    m_progress.filesSeen = done - m_unreadable;
    // Until they are counted, the files in all are guessed from how much of the tree the count has
    // walked. The percent does not go back when the count turns out larger.
    double total = m_progress.filesInAll;
    if (total == 0 && m_counter.GetShareWalked() > 0)
      total = m_counted / m_counter.GetShareWalked();
    if (total > 0) {
      m_progress.percent = std::max(
          m_progress.percent, static_cast<int>(std::min<double>(
                                  m_request.lastPercent, done * m_request.lastPercent / total)));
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
  FileWalker m_counter{m_request, [this] {
                         m_job.ThrowIfStopped();
                         if (GetTickCount() - m_reportedAt >= kProgressIntervalMs) Report();
                       }};
  int m_counted = 0;

  CCriticalSection m_resultLock;
  CCriticalSection m_walkerLock;
  FileWalker m_walker;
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
