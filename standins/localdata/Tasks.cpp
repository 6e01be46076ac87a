/*
 * Runs the library's long operations and reports them to a scan handler. Task::Run() calls the
 * work, turns what it throws into an error code and sends the end; the work calls Step() as it
 * goes, which is also where a stopped job gets out. AddFiles() and ApplyChanges() write to the
 * store in one transaction and finish through Task::Commit(), whereas ExportChecked() commits the
 * job just before its file takes the final name.
 */
#include "standins/localdata/Tasks.h"

#include <algorithm>

#include "platform/window/Boundary.h"
#include "platform/window/File.h"
#include "sdk/ScanTaskShare.h"
#include "standins/common/Standin.h"
#include "standins/localdata/Csv.h"
#include "standins/localdata/FileHasher.h"

namespace localdata {
namespace {

constexpr DWORD kFileChunk = 64 * 1024;

void CheckCall(bool succeeded) {
  if (!succeeded) throw TaskError::FromLastError();
}

}  // namespace

void Task::Run(const std::function<int(Task&)>& work) {
  if (IsWatched()) m_pHandler->OnScanStart();
  int error = 0;
  int count = -1;
  try {
    count = work(*this);
    Report(count, 100);
  } catch (const JobStopped&) {
    // A stopped job leaves at once, with neither Finish() nor OnScanEnd() called.
    return;
  } catch (const TaskError& failure) {
    error = failure.code;
  } catch (const std::exception& failure) {
    ReportStoppedException(std::source_location::current(), failure.what());
    error = kTaskErrorIo;
  }
  // A change that was made has to reach the audit trail, also when the program is on its way out.
  const bool owesEnd = m_pHandler && job.OwesEnd();
  // Finish() stands first so that it is called without a handler too. The count is still -1 if the
  // work threw.
  if (job.Finish() && (owesEnd || IsWatched())) m_pHandler->OnScanEnd(error, count);
}

void Task::Report(int count, int percent) {
  m_percent = percent;
  if (IsWatched()) m_pHandler->OnScanProgress(0, count, percent);
}

void Task::Step(int count, int64_t done, int64_t total) {
  job.ThrowIfStopped();
  // Held at 99 because 100 is for Run() to report once the work has returned. 5 of 8 gives 62, and
  // a total of 0 gives 0 instead of a division by zero.
  const auto percent = static_cast<int>(std::min<int64_t>(99, total ? done * 100 / total : 0));
  if (percent != m_percent) Report(count, percent);
}

void Task::Commit(Transaction& change) {
  // If the job's commit throws, the change is not committed. The event comes last, so whoever it
  // wakes can read the new count.
  job.Commit();
  change.Commit();
  SignalEvent(kWhiteCountChangedEvent);
}

int AddFiles(Task& task, const std::vector<CString>& paths) {
  FileHasher hasher([&] { task.job.ThrowIfStopped(); });
  Entries programs;
  int done = 0;
  for (const CString& path : paths) {
    task.Step(static_cast<int>(programs.size()), done++, std::ssize(paths));
    if (auto program = hasher.ReadProgram(GetAbsolutePath(path))) programs.push_back(*program);
  }

  // The store is opened only after all files are hashed, so the change is not held open during the
  // slow part.
  Store store;
  Transaction change = store.BeginChange();
  for (const Entry& program : programs)
    store.Add(program);
  task.Commit(change);
  return static_cast<int>(programs.size());
}

PendingList ReadExportedList(Task& task, const CString& file) {
  const UniqueHandle input =
      OpenFileHandle(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  LARGE_INTEGER size = {};
  CheckCall(input && GetFileSizeEx(input.get(), &size));

  PendingList list;
  CsvParser parser([&](Entry entry) { list.Add(std::move(entry)); });
  std::string chunk(kFileChunk, '\0');
  int64_t done = 0;
  // `read` starts above 0 to let the loop begin; a successful read of 0 bytes ends it. One parser
  // gets all the chunks, since a record may run from one into the next.
  for (DWORD read = kFileChunk; read > 0; done += read) {
    task.Step(static_cast<int>(list.entries.size()), done, size.QuadPart);
    CheckCall(ReadFile(input.get(), chunk.data(), kFileChunk, &read, nullptr));
    parser.Feed({chunk.data(), read});
  }
  parser.Finish();
  return list;
}

int ExportChecked(Task& task, const CString& file, const View& view) {
  const CString draft = FormatText(L"%s.%lu.tmp", file, GetCurrentThreadId());
  // Declared before the output handle and so run after it is closed; the draft is opened without
  // sharing and could not be deleted earlier. After a successful move there is nothing left to
  // delete.
  const ScopeExit removeDraft([&] { DeleteFileW(draft); });
  UniqueHandle output = OpenFileHandle(draft, GENERIC_WRITE, 0, CREATE_ALWAYS);
  CheckCall(output != nullptr);

  Store store;
  const int total = store.Count(view.filter);
  int seen = 0;
  int written = 0;
  std::string chunk = FormatCsvHeader();
  store.ForEach(view.filter, [&](const Entry& entry) {
    task.Step(written, seen++, total);
    if (!view.IsChecked(entry)) return;
    chunk += FormatCsvRecord(entry);
    ++written;
    if (chunk.size() >= kFileChunk) CheckCall(WriteAll(output.get(), std::exchange(chunk, {})));
  });
  CheckCall(WriteAll(output.get(), chunk) && FlushFileBuffers(output.get()));
  output.reset();

  task.job.Commit();
  CheckCall(MoveFileExW(draft, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  return written;
}

int ApplyChanges(Task& task, const Entries& additions, const std::optional<View>& view) {
  Store store;
  Transaction change = store.BeginChange();
  // RemoveIf() shows its condition every entry, also those outside the view's filter, so the whole
  // library is counted.
  const int64_t total = (view ? store.Count({}) : 0) + std::ssize(additions);
  int64_t done = 0;
  int changed = 0;
  if (view) {
    changed = store.RemoveIf(view->filter, [&](const Entry& entry) {
      task.Step(0, done++, total);
      return !view->IsChecked(entry);
    });
  }
  for (const Entry& entry : additions) {
    task.Step(changed, done++, total);
    changed += store.Add(entry);
  }
  task.Commit(change);
  return changed;
}

}  // namespace localdata
