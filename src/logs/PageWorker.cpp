#include "logs/PageWorker.h"

#include <deque>
#include <mutex>

#include "logs/RealLogData.h"
#include "platform/window/Boundary.h"

namespace {

constexpr DWORD kStopPatienceMs = 3000;

}  // namespace

void PageFetch::Run() {
  if (cause == Cause::kRefresh) {
    if (abandoned) return;
    const std::optional<int> count = database->Count(query);
    total = count.value_or(0);
    if (total == 0) return RecordQuery(title, count.has_value());
  }

  int rowNumber = page * kLogPageSize;
  const auto read = [&](TARN::ITarnData& record) {
    if (auto cells = format.FormatRow(record, ++rowNumber)) rows.push_back(std::move(*cells));
    return !abandoned;
  };
  // Being cut short is no failure, and the user has asked all the same.
  const bool succeeded = abandoned || database->Fetch(query, page, read) || abandoned;
  if (cause == Cause::kUserQuery) RecordQuery(title, succeeded);
}

struct CPageWorker::Queue final : IActorCallBack {
  void OnActorRun(Actor*) override {
    const std::shared_ptr<Queue> self = std::move(threadReference);
    while (const std::function<void()> job = Take())
      CatchAll(job);
  }

  // An empty job ends the thread.
  void Put(std::function<void()> job) {
    const std::scoped_lock guard(lock);
    jobs.push_back(std::move(job));
    ReleaseSemaphore(jobCount.get(), 1, nullptr);
  }

  std::function<void()> Take() {
    if (WaitForSingleObject(jobCount.get(), INFINITE) != WAIT_OBJECT_0) return nullptr;
    const std::scoped_lock guard(lock);
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    return job;
  }

  std::shared_ptr<Queue> threadReference;  // Keeps the queue until the thread takes this over.
  UniqueHandle jobCount{CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr)};
  CCriticalSection lock;
  std::deque<std::function<void()>> jobs;
};

CPageWorker::CPageWorker() : m_actor(kStopPatienceMs) {}

CPageWorker::~CPageWorker() {
  if (m_pQueue) CatchAll([this] { m_pQueue->Put(nullptr); });
}

bool CPageWorker::Post(std::function<void()> job) {
  if (!m_pQueue) {
    const auto queue = std::make_shared<Queue>();
    queue->threadReference = queue;
    if (!queue->jobCount || FAILED(m_actor.Start(queue.get(), false))) {
      queue->threadReference.reset();
      return false;
    }
    m_pQueue = queue;
  }
  m_pQueue->Put(std::move(job));
  return true;
}
