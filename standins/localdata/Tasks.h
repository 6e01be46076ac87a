// The long operations on the library. Each answers the count for its end, or throws.
#pragma once

#include "sdk/LocalDataMgr.h"
#include "standins/localdata/Jobs.h"
#include "standins/localdata/Store.h"

namespace localdata {

// A job that reports to a scan handler, when it has one, for as long as it is not stopped.
class Task {
 public:
  Task(Job& job, ICSScanHandler* handler) : job(job), m_pHandler(handler) {}

  // Reports the start, does the work and reports how it ended.
  void Run(const std::function<int(Task&)>& work);

  void Report(int count, int percent);
  // For every step of a loop: it ends a stopped task, and reports only a new percent.
  void Step(int count, int64_t done, int64_t total);
  // Commits the job and the change, and tells the interface that its count is out of date.
  void Commit(Transaction& change);

  Job& job;

 private:
  bool IsWatched() const { return m_pHandler && !job.IsStopped(); }

  ICSScanHandler* m_pHandler;
  int m_percent = 0;
};

// The library as the user saw it when a task was asked for.
struct View {
  bool IsChecked(const Entry& entry) const { return marks.IsChecked(entry.key, invert); }

  Filter filter;
  Marks marks;
  bool invert;
};

int AddFiles(Task& task, const std::vector<CString>& paths);
PendingList ReadExportedList(Task& task, const CString& file);
int ExportChecked(Task& task, const CString& file, const View& view);
// Removes what is unchecked in the view, then adds.
int ApplyChanges(Task& task, const Entries& additions, const std::optional<View>& view);

}  // namespace localdata
