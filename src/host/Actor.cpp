#include "host/Actor.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "platform/window/Handles.h"
#include "platform/window/Thread.h"

// Shared by the actor and its thread, so that the events last as long as either needs them.
struct Actor::Run : std::enable_shared_from_this<Run> {
  const Actor* actor = nullptr;  // Only compared: it may be gone.
  bool messageLoop = false;
  UniqueHandle stop = CreateManualResetEvent();
  UniqueHandle done = CreateManualResetEvent();
  UniqueHandle thread;
  DWORD threadId = 0;
};

thread_local Actor::Run* Actor::s_ownRun = nullptr;

namespace {

constexpr DWORD kStopStepMs = 200;
constexpr DWORD kSampleMs = 1000;

struct CpuTimes {
  ULONGLONG idle;
  ULONGLONG total;
};

std::optional<CpuTimes> ReadCpuTimes() {
  // Windows XP has it from its first service pack on.
  auto* getSystemTimes = GetExport<BOOL WINAPI(FILETIME*, FILETIME*, FILETIME*)>(
      GetModuleHandleW(L"kernel32.dll"), "GetSystemTimes");
  FILETIME idle, kernel, user;
  if (!getSystemTimes || !getSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  return CpuTimes{std::bit_cast<ULONGLONG>(idle),
                  std::bit_cast<ULONGLONG>(kernel) + std::bit_cast<ULONGLONG>(user)};
}

}  // namespace

HRESULT Actor::Start(IActorCallBack* callback, bool messageLoop) {
  if (FAILED(Stop())) return E_FAIL;

  const auto run = std::make_shared<Run>();
  run->actor = this;
  run->messageLoop = messageLoop;
  if (!run->stop || !run->done) return E_FAIL;

  run->thread = StartThreadWithExitCode(
      [this, run, callback]() -> DWORD {
        s_ownRun = run.get();
        // Without work the run fails at once and signals nothing.
        if (!callback) return static_cast<DWORD>(E_FAIL);
        const ScopeExit finish([&] { SetEvent(run->done.get()); });
        callback->OnActorRun(this);
        return 0;
      },
      &run->threadId);
  if (!run->thread) return E_FAIL;

  m_run = run;
  return S_OK;
}

HRESULT Actor::Stop() {
  const std::shared_ptr<Run> run = GetRun();
  if (!run) return S_OK;

  SetEvent(run->stop.get());
  for (DWORD waited = 0;; waited += kStopStepMs) {
    // On every pass: a thread that has no message queue yet loses the message.
    if (run->messageLoop) PostThreadMessageW(run->threadId, WM_QUIT, 0, 0);
    if (IsWorkerThread()) return E_FAIL;
    if (waited >= m_patienceMs || WaitAnsweringSentMessages(run->thread.get(), kStopStepMs)) break;
  }
  // A message answered during the wait may have started another run, which is to stay.
  std::shared_ptr<Run> stopped = run;
  m_run.compare_exchange_strong(stopped, nullptr);
  return S_OK;
}

bool Actor::WaitStop(DWORD timeoutMs) {
  const std::shared_ptr<Run> run = GetRun();
  if (!run) return false;

  ResetEvent(run->done.get());
  const HANDLE events[] = {run->stop.get(), run->done.get()};
  if (WaitForMultipleObjects(std::size(events), events, FALSE, timeoutMs) == WAIT_OBJECT_0) {
    return true;
  }
  Sleep(0);
  return false;
}

void Actor::Wake() {
  if (const auto run = GetRun()) SetEvent(run->done.get());
}

bool Actor::IsRunning(DWORD timeoutMs) {
  if (IsWorkerThread()) return true;
  const std::shared_ptr<Run> run = GetRun();
  return run && WaitForSingleObject(run->thread.get(), timeoutMs) == WAIT_TIMEOUT;
}

bool Actor::IsWorkerThread() const {
  return s_ownRun && s_ownRun->actor == this;
}

std::shared_ptr<Actor::Run> Actor::GetRun() const {
  return IsWorkerThread() ? s_ownRun->shared_from_this() : m_run.load();
}

bool Actor::WaitCpuIdle(DWORD samples, DWORD maxBusyPercent) {
  samples = std::max<DWORD>(samples, 1);
  for (auto previous = ReadCpuTimes(); previous;) {
    DWORD sum = 0;
    for (DWORD taken = 0; taken < samples; ++taken) {
      if (WaitStop(kSampleMs)) return false;
      const auto now = ReadCpuTimes();
      if (!now) return true;
      sum += BusyPercent(now->idle - previous->idle, now->total - previous->total);
      previous = now;
    }
    if (sum / samples <= maxBusyPercent) break;
    if (WaitStop(samples)) return false;
  }
  return true;
}

DWORD Actor::BusyPercent(ULONGLONG idle, ULONGLONG kernelAndUser) {
  if (idle >= kernelAndUser) return 0;
  return static_cast<DWORD>((kernelAndUser - idle) * 100 / kernelAndUser);
}
