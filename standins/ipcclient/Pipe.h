#pragma once

#include <span>
#include <string_view>

#include "platform/window/Handles.h"

// One end of an endpoint's named pipe, for one thread. Every wait ends when `stop` is set, and
// all but that for a caller end after a few seconds: no peer can hold the thread.
class Pipe {
 public:
  // Open to this host's administrators and its system only. Fails when the endpoint is taken.
  static Pipe Listen(UINT endpoint, HANDLE stop);

  // Fails when nobody listens.
  static Pipe Connect(UINT endpoint, HANDLE stop);

  explicit operator bool() const { return m_hPipe && m_hDone; }

  // Drops the last caller and waits for the next. False when stopped.
  bool Accept();

  // True only when every byte went through.
  bool Read(void* buffer, size_t size);
  bool Write(std::string_view bytes);

 private:
  Pipe(HANDLE pipe, HANDLE stop) : m_hPipe(AdoptHandle(pipe)), m_hStop(stop) {}

  // Sees an operation to its end, cancelling it when the wait is over.
  bool Finish(BOOL started, OVERLAPPED& operation, DWORD timeoutMs, DWORD& bytes);

  UniqueHandle m_hPipe;
  UniqueHandle m_hDone = CreateManualResetEvent();
  HANDLE m_hStop;
  bool m_bCalled = false;
};
