#include "platform/window/Thread.h"

#include <process.h>

#include "platform/window/Boundary.h"

namespace {

using Work = std::function<DWORD()>;

unsigned __stdcall ThreadMain(void* argument) {
  const std::unique_ptr<Work> work(static_cast<Work*>(argument));
  return CatchAll(static_cast<DWORD>(E_FAIL), *work);
}

}  // namespace

UniqueHandle StartThread(std::function<void()> work, DWORD* threadId) {
  return StartThreadWithExitCode(
      [work = std::move(work)]() -> DWORD {
        work();
        return 0;
      },
      threadId);
}

UniqueHandle StartThreadWithExitCode(Work work, DWORD* threadId) {
  auto owned = std::make_unique<Work>(std::move(work));
  unsigned id = 0;
  UniqueHandle thread(reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, ThreadMain, owned.get(), CREATE_SUSPENDED, &id)));
  if (!thread) return nullptr;

  owned.release();  // The thread's from here on.
  if (threadId) *threadId = id;
  ResumeThread(thread.get());
  return thread;
}

bool WaitAnsweringSentMessages(HANDLE object, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (DWORD left = timeoutMs;;) {
    const DWORD result =
        MsgWaitForMultipleObjectsEx(1, &object, left, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (result != WAIT_OBJECT_0 + 1) return result == WAIT_OBJECT_0;

    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    if (timeoutMs == INFINITE) continue;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
    left = timeoutMs - elapsed;
  }
}
