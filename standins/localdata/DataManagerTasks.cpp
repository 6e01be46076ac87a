/*
 * Starts the data manager's long operations as jobs in the task lane and holds the work of its
 * scans and imports. An entry point checks its arguments, packs what the work needs into a lambda
 * and hands it to StartTask, which returns while the job's thread carries on. Scans and imports
 * read files without holding m_lock and take it for the short steps on shared state. They commit
 * the job right before their results count, and from then on a cancel is refused.
 */
#include <algorithm>
#include <cerrno>
#include <ctime>

#include "standins/localdata/DataManager.h"

namespace localdata {

namespace {

// A scan's percent when it has read every file; storing what it found takes the rest. That is about
// the share of the time that storing 40,000 or 200,000 small scripts takes.
constexpr int kReadShare = 80;
constexpr DWORD kStoreReportMs = 250;

std::vector<CString> CopyPaths(const wchar_t* const* paths, int count) {
  return paths && count > 0 ? std::vector<CString>(paths, paths + count) : std::vector<CString>();
}

}  // namespace

int DataManager::StartTask(DWORD state, ICSScanHandler* handler, std::function<int(Task&)> work) {
  // The shared pointer keeps the manager alive as long as the job's function exists, which the
  // plain `this` captured by some works relies on. The handler is held as a plain pointer, so it
  // must outlive the task.
  const bool started =
      handler && m_jobs.Start(kTaskLane, state,
                              [handler, work = std::move(work), self = shared_from_this()](
                                  Job& job) { Task(job, handler).Run(work); });
  return started ? kTaskAccepted : kTaskRefused;
}

// Scans.

int DataManager::StartScan(ICSScanHandler* handler, const wchar_t* const* roots, int count, int,
                           int) {
  if (!roots || count <= 0) return kTaskRefused;
  return Locked(kTaskRefused, [&] {
    const int result = StartTask(
        kTaskWhiteListScan, handler,
        [this, paths = CopyPaths(roots, count)](Task& task) { return ScanDisks(task, paths); });
    // A refused call leaves the figures of a running scan alone. The lock is still held here, so
    // the new thread cannot have stored progress that this would wipe out.
    if (result == kTaskAccepted) m_progress = {};
    return result;
  });
}

int DataManager::StartScanEx(ICSScanHandler* handler, const wchar_t* const* roots, int count, int,
                             int) {
  return StartScan(handler, roots, count, 1, 0);
}

int DataManager::CancelScan() {
  // Refused as well once the scan has committed. Acceptance does not mean that the thread has
  // ended.
  return m_jobs.Cancel(kTaskWhiteListScan) ? kTaskAccepted : kTaskRefused;
}

int DataManager::GetScanProgress(int* whiteListFiles, int* filesSeen, int* filesInAll) {
  const std::scoped_lock lock(m_lock);
  if (whiteListFiles) *whiteListFiles = m_progress.programs;
  if (filesSeen) *filesSeen = m_progress.filesSeen;
  if (filesInAll) *filesInAll = m_progress.filesInAll;
  return m_progress.percent;
}

ScanProgress DataManager::Scan(Task& task, ScanRequest request) {
  {
    // The exceptions are read once, so one added during the scan does not affect it. The lock is
    // released before the long walk begins.
    const std::scoped_lock lock(m_lock);
    for (const Entry& entry : GetStore().GetPaths(PathList::ScanExceptions)) {
      request.exceptions.insert(FromUtf8(entry.key));
    }
  }
  request.onProgress = [&](const ScanProgress& progress) {
    task.job.ThrowIfStopped();
    Locked([&] { m_progress = progress; });
    task.Report(progress.programs, progress.percent);
  };
  return ScanForPrograms(task.job, request);
}

int DataManager::ScanDisks(Task& task, std::vector<CString> roots) {
  const int64_t started = _time64(nullptr);
  // The walk compares the entries it finds with the exceptions, but not the roots themselves, so
  // excepted roots must go here. If none is left, the scan still succeeds, with no files.
  std::erase_if(roots, [&](const CString& root) { return CheckScanException(root); });

  Store store;
  ScanRequest request;
  request.roots = std::move(roots);
  request.lastPercent = kReadShare;
  // The callbacks run on the reader threads, but the scanner holds one lock around them, so this
  // store gets one call at a time.
  request.onProgram = [&](const Entry& program) { store.Stage(program); };
  request.onUnreadable = [&](const CString& path) { store.StageUnreadable(path); };
  request.onUnlistable = [&](const CString& folder) { store.StageUnlistable(folder); };
  const ScanProgress found = Scan(task, std::move(request));

  // The store has the rest of the percent, the commit its last one, and the page hears of it often
  // enough to show the time go on.
  Transaction change = store.BeginChange();
  int shown = kReadShare;
  DWORD shownAt = GetTickCount();
  const auto show = [&](int percent) {
    if (percent == shown && GetTickCount() - shownAt < kStoreReportMs) return;
    Locked([&] { m_progress.percent = percent; });
    task.Report(found.programs, percent);
    shown = percent;
    shownAt = GetTickCount();
  };
  store.ReplaceScanned(started, [&](int64_t done, int64_t total) {
    task.job.ThrowIfStopped();
    // Storing moves the percent from 80 to 98: with 50 of 200 done, 50 * 18 / 200 gives 4, so 84
    // is shown. A total of zero stays at 80 instead of dividing by it.
    show(kReadShare + static_cast<int>(total ? done * (98 - kReadShare) / total : 0));
  });
  show(99);
  task.Commit(change);
  Locked([&] { m_progress.percent = 100; });
  return found.programs;
}

int DataManager::ScanFolderForAppend(ICSScanHandler* handler, const wchar_t* folder, int, int) {
  if (!folder || !*folder) return kTaskRefused;
  return CatchAll(kTaskRefused, [&] {
    return StartTask(kTaskFolderScan | kTaskAppend, handler,
                     [this, path = CString(folder)](Task& task) { return ScanFolder(task, path); });
  });
}

int DataManager::ScanFolder(Task& task, const CString& folder) {
  Entries found;
  ScanRequest request;
  request.roots = {folder};
  request.onProgram = [&](Entry program) { found.push_back(std::move(program)); };
  Scan(task, std::move(request));
  // Several readers deliver the programs in no fixed order.
  std::ranges::sort(found, {}, [](const Entry& entry) { return entry.path.View(); });

  // The lock is taken before the commit, so nobody who holds it sees a committed scan with half of
  // its files appended. A job stopped by now throws before it appends anything.
  const std::scoped_lock lock(m_lock);
  task.job.Commit();
  for (Entry& program : found)
    AppendUnlisted(std::move(program));
  m_progress.percent = 100;
  return static_cast<int>(found.size());
}

// Adding files at once.

int DataManager::AddWhiteListFile(ICSScanHandler* handler, const wchar_t* const* paths, int count) {
  // With a handler the files are added by a task. Without one they are added on the calling
  // thread, and the call is accepted only if the number added equals the count.
  const int result = CatchAll(kTaskRefused, [&] {
    const auto files = CopyPaths(paths, count);
    if (handler) {
      return StartTask(kTaskAppend, handler, [files](Task& task) { return AddFiles(task, files); });
    }
    const bool isFree = (GetTaskState() & ~(kTaskIdle | kTaskShowList)) == 0;
    // This job is not among those in m_jobs, so no cancel or stop can reach it.
    Job job;
    Task unwatched(job, nullptr);
    return isFree && AddFiles(unwatched, files) == count ? kTaskAccepted : kTaskRefused;
  });
  if (handler && result != kTaskAccepted) handler->OnScanEnd(EBUSY, -1);
  return result;
}

// Import, export and apply.

int DataManager::ImportList(ICSScanHandler* handler, const wchar_t* file) {
  // A running import is reported ahead of a missing file. Another task in the lane shows up later,
  // as a plain refusal from StartTask.
  if (GetTaskState() & kTaskImport) return kImportRunning;
  if (!file || GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return kImportFileMissing;
  return CatchAll(kTaskRefused, [&] {
    return StartTask(kTaskImport, handler,
                     [this, path = CString(file)](Task& task) { return Import(task, path); });
  });
}

int DataManager::Import(Task& task, const CString& file) {
  // The previous import is dropped before the file is read, so an import that fails leaves an
  // empty list.
  Locked([&] { m_imported = {}; });
  PendingList imported = ReadExportedList(task, file);

  const std::scoped_lock lock(m_lock);
  task.job.Commit();
  m_imported = std::move(imported);
  return static_cast<int>(m_imported.entries.size());
}

int DataManager::ExportList(ICSScanHandler* handler, const wchar_t* file, BOOL invert,
                            const wchar_t* text) {
  if (!file || !*file) return kTaskRefused;
  return Locked(kTaskRefused, [&] {
    return StartTask(
        kTaskExport, handler,
        [path = CString(file), view = View{MakeFilter(text), m_libraryMarks, invert != 0}](
            Task& task) { return ExportChecked(task, path, view); });
  });
}

int DataManager::ApplyList(ICSScanHandler* handler, DWORD flags, const wchar_t* text) {
  return Locked(kTaskRefused, [&] {
    const bool invert = flags & kApplyInverted;
    Entries additions;
    // Checked entries are copied under the lock, so marks changed later do not alter a running
    // apply. One invert flag serves the imported list and the library; the append list has its
    // own.
    if (flags & kApplyImported) m_imported.CopyChecked(invert, additions);
    if (flags & kApplyAppended) m_appended.CopyChecked(flags & kApplyAppendedInverted, additions);
    std::optional<View> view;
    if (flags & kApplyLibrary) view = {MakeFilter(text), m_libraryMarks, invert};

    return StartTask(kTaskApply, handler, [additions = std::move(additions), view](Task& task) {
      return ApplyChanges(task, additions, view);
    });
  });
}

}  // namespace localdata
