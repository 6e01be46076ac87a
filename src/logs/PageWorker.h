// Fetching a view's pages off the UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "host/Actor.h"
#include "logs/LogDatabase.h"
#include "logs/RowFormat.h"

// One page of one query. It owns or shares all that it uses, so the view may abandon it, change
// its tab or go away at any time without waiting.
struct PageFetch {
  enum class Cause {
    kPageChange,
    kUserQuery,  // Counted already; the fetch's result is recorded.
    kRefresh,    // Counts first, and is recorded only when it finds nothing.
  };

  // On the worker's thread.
  void Run();

  const Cause cause;
  const std::shared_ptr<LogDatabase> database;
  const LogQuery query;
  const int page;
  const RowFormat& format;     // A constant,
  const wchar_t* const title;  // and a literal.

  std::atomic<bool> abandoned = false;

  // The results, which are the view's once Run has returned.
  int total = 0;  // Of a refresh.
  std::vector<ListRow> rows = {};
};

// Runs jobs in order on one thread. A job must never wait for the UI thread.
class CPageWorker {
 public:
  CPageWorker();
  CPageWorker(const CPageWorker&) = delete;
  CPageWorker& operator=(const CPageWorker&) = delete;
  // Waits a few seconds for the jobs that are left; any slower ones end on their own.
  ~CPageWorker();

  // False when there is no thread to run it.
  bool Post(std::function<void()> job);

 private:
  struct Queue;

  std::shared_ptr<Queue> m_pQueue;
  Actor m_actor;
};
