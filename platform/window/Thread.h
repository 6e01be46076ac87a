#pragma once

#include <windows.h>

#include <functional>

#include "platform/window/Handles.h"

// Runs `work` on a new thread, which owns the function and stops its exceptions. Returns the
// thread's handle, or null. The id is stored before the thread runs.
UniqueHandle StartThread(std::function<void()> work, DWORD* threadId = nullptr);
// The same, for work whose answer is the thread's exit code (E_FAIL after an exception).
UniqueHandle StartThreadWithExitCode(std::function<DWORD()> work, DWORD* threadId = nullptr);

// Waits for the object while answering messages that other threads send to this one, so a thread
// that is inside SendMessage can get to its end. Returns whether the object was signalled.
bool WaitAnsweringSentMessages(HANDLE object, DWORD timeoutMs);
