// The data manager's threads, and the rules by which they stop.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/window/Handles.h"

namespace localdata {

// Ends a task with one of the C library's error numbers.
struct TaskError {
  static TaskError FromLastError();
  int code;
};

// Ends a job that was stopped.
struct JobStopped {};

// One job at a time works in each lane.
enum Lane : unsigned {
  kTaskLane = 0x1,
  kLibraryLane = 0x2,
  kAppendLane = 0x4,
  kExceptionLane = 0x8,
  kTrustLane = 0x10,
};

// A piece of work as its own threads see it.
class Job {
 public:
  bool IsStopped() const { return m_isStopped; }
  void ThrowIfStopped() const;

  // Call this right before the step that makes the work count: it throws when the job was stopped,
  // and from then on the job cannot be cancelled.
  void Commit();

  // Whether a job that has committed may report its end although it was stopped: that is so for
  // as long as the one who stopped it is waiting.
  bool OwesEnd() const { return m_phase == Phase::Committed && !m_isAbandoned; }

  // Frees the lane and clears the state bits, ahead of the last callback. False when the job was
  // cancelled first.
  bool Finish() { return m_phase.exchange(Phase::Finished) != Phase::Cancelled; }

 private:
  friend class Jobs;
  enum class Phase { Working, Cancelled, Committed, Finished };

  bool IsActive() const { return !m_isStopped && m_phase != Phase::Finished; }

  std::atomic<Phase> m_phase = Phase::Working;
  std::atomic<bool> m_isStopped = false;
  std::atomic<bool> m_isAbandoned = false;
  Lane m_lane = kTaskLane;
  DWORD m_state = 0;
  DWORD m_threadId = 0;
  UniqueHandle m_hThread;
};

// Any thread, but never with a lock held that a job or a handler may need.
class Jobs {
 public:
  // False when the lane is busy or there is no thread to be had.
  bool Start(Lane lane, DWORD state, std::function<void(Job&)> work);

  // The state bits of all active jobs.
  DWORD GetState();

  // Stops the active job with that state bit without waiting, unless it has committed.
  bool Cancel(DWORD state);

  // Stops the jobs of these lanes, lets the others run to their end, and waits for them all.
  void StopAndWait(unsigned lanes);

  // Stops the jobs of these lanes, and gives those that are active a moment to leave their handler.
  void StopDeliveries(unsigned lanes);

 private:
  // Answers those that are worth waiting for: all but the calling thread's.
  std::vector<std::shared_ptr<Job>> SignalStop(unsigned lanes, unsigned awaitedLanes);

  CCriticalSection m_lock;
  std::vector<std::shared_ptr<Job>> m_jobs;
};

}  // namespace localdata
