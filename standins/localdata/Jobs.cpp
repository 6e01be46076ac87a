/*
 * Runs jobs on threads of their own, with one active job to a lane, and stops them by asking.
 * Stopping sets a flag that the work notices in ThrowIfStopped or Commit. The atomic phase settles
 * the race between Cancel and Commit: whichever moves it away from Working first wins.
 */
#include "standins/localdata/Jobs.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/window/Thread.h"
#include "sdk/LocalDataMgr.h"

namespace localdata {
namespace {

// A stopped thread needs a few milliseconds. One that takes this long is waiting for a dead disk,
// or for the very thread that is stopping it.
constexpr DWORD kStopWaitMs = 3000;
constexpr DWORD kMomentMs = 50;

}  // namespace

// Call this before another system call can change the last error.
TaskError TaskError::FromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {ENOENT};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return {kTaskErrorAccessDenied};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {kTaskErrorDiskFull};
    default:
      return {kTaskErrorIo};
  }
}

void Job::ThrowIfStopped() const {
  if (m_isStopped) throw JobStopped();
}

void Job::Commit() {
  // Jobs::SignalStop sets the flag but leaves the phase at Working, so the exchange below would
  // not notice such a stop.
  ThrowIfStopped();
  Phase expected = Phase::Working;
  if (!m_phase.compare_exchange_strong(expected, Phase::Committed)) throw JobStopped();
}

bool Jobs::Start(Lane lane, DWORD state, std::function<void(Job&)> work) {
  const std::scoped_lock lock(m_lock);
  // A job stays listed until its thread has ended, not just until it finishes, so that StopAndWait
  // can still wait for its last callback.
  std::erase_if(m_jobs, [](const auto& job) {
    return WaitForSingleObject(job->m_hThread.get(), 0) == WAIT_OBJECT_0;
  });
  // A stopped job is no longer active, so its lane can be taken while its thread is still winding
  // down.
  if (std::ranges::any_of(
          m_jobs, [&](const auto& job) { return job->m_lane == lane && job->IsActive(); })) {
    return false;
  }

  m_jobs.reserve(m_jobs.size() + 1);  // Nothing may fail once the thread runs.
  const auto job = std::make_shared<Job>();
  job->m_lane = lane;
  job->m_state = state;
  job->m_hThread = StartThread(
      [job, work = std::move(work)] {
        // Frees the lane even when the work leaves by an exception. If the work has already called
        // Finish, this changes nothing.
        const ScopeExit finish([&] { job->Finish(); });
        work(*job);
      },
      &job->m_threadId);
  if (job->m_hThread) m_jobs.push_back(job);
  return job->m_hThread != nullptr;
}

DWORD Jobs::GetState() {
  const std::scoped_lock lock(m_lock);
  DWORD state = 0;
  for (const auto& job : m_jobs) {
    if (job->IsActive()) state |= job->m_state;
  }
  return state;
}

bool Jobs::Cancel(DWORD state) {
  const std::scoped_lock lock(m_lock);
  for (const auto& job : m_jobs) {
    auto expected = Job::Phase::Working;
    if ((job->m_state & state) && job->IsActive() &&
        job->m_phase.compare_exchange_strong(expected, Job::Phase::Cancelled)) {
      job->m_isStopped = true;
      return true;
    }
  }
  return false;
}

void Jobs::StopAndWait(unsigned lanes) {
  // The wait covers jobs of every lane, and m_lock is free meanwhile. The limit holds for each
  // job, so two stuck ones take about six seconds.
  for (const auto& job : SignalStop(lanes, ~0u)) {
    WaitAnsweringSentMessages(job->m_hThread.get(), kStopWaitMs);
    // From here on OwesEnd is false, so a thread that outlasted the wait no longer owes its end.
    job->m_isAbandoned = true;
    // Nobody need wait for this one a second time.
    const std::scoped_lock lock(m_lock);
    std::erase(m_jobs, job);
  }
}

void Jobs::StopDeliveries(unsigned lanes) {
  for (const auto& job : SignalStop(lanes, lanes)) {
    // The last callback of a finished job may be what the caller is answering.
    if (job->m_phase != Job::Phase::Finished) WaitForSingleObject(job->m_hThread.get(), kMomentMs);
  }
}

std::vector<std::shared_ptr<Job>> Jobs::SignalStop(unsigned lanes, unsigned awaitedLanes) {
  const std::scoped_lock lock(m_lock);
  std::vector<std::shared_ptr<Job>> awaited;
  for (const auto& job : m_jobs) {
    if (job->m_lane & lanes) job->m_isStopped = true;
    if (!(job->m_lane & awaitedLanes)) continue;
    // A handler may call in from the job's own thread, which would wait for itself in vain.
    if (job->m_threadId == GetCurrentThreadId()) {
      job->m_isAbandoned = true;
    } else {
      awaited.push_back(job);
    }
  }
  return awaited;
}

}  // namespace localdata
