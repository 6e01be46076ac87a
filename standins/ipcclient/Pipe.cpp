#include "standins/ipcclient/Pipe.h"

#include <sddl.h>

#include "platform/window/String.h"

namespace {

constexpr DWORD kPeerTimeoutMs = 10000;
constexpr DWORD kBusyStepMs = 20;
constexpr DWORD kBufferBytes = 4096;

// Network logons are denied; the flag that refuses remote callers is newer than Windows XP.
constexpr wchar_t kAccess[] = L"D:P(D;;GA;;;NU)(A;;GA;;;SY)(A;;GA;;;BA)";

CString GetPipeName(UINT endpoint) {
  return FormatText(L"\\\\.\\pipe\\RazIdor.MsgBus.%08X", endpoint);
}

OVERLAPPED MakeOperation(HANDLE done) {
  OVERLAPPED operation{};
  operation.hEvent = done;
  return operation;
}

}  // namespace

Pipe Pipe::Listen(UINT endpoint, HANDLE stop) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          kAccess, SDDL_REVISION_1, &security.lpSecurityDescriptor, nullptr)) {
    return Pipe(nullptr, stop);
  }
  const Unique<HLOCAL, &LocalFree> descriptor(security.lpSecurityDescriptor);
  return Pipe(
      CreateNamedPipeW(GetPipeName(endpoint),
                       PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                       PIPE_TYPE_BYTE, 1, kBufferBytes, kBufferBytes, 0, &security),
      stop);
}

Pipe Pipe::Connect(UINT endpoint, HANDLE stop) {
  // Anonymous: whoever listens must not be able to act as the caller.
  constexpr DWORD kFlags = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;
  const CString name = GetPipeName(endpoint);
  for (const DWORD start = GetTickCount();;) {
    const HANDLE pipe =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, kFlags, nullptr);
    const bool busy = pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY;
    if (!busy || GetTickCount() - start > kPeerTimeoutMs ||
        WaitForSingleObject(stop, kBusyStepMs) != WAIT_TIMEOUT) {
      return Pipe(pipe, stop);
    }
  }
}

bool Pipe::Accept() {
  if (std::exchange(m_bCalled, true)) DisconnectNamedPipe(m_hPipe.get());
  OVERLAPPED operation = MakeOperation(m_hDone.get());
  const BOOL started = ConnectNamedPipe(m_hPipe.get(), &operation);
  // The caller came first, and may have left again.
  const bool waiting = GetLastError() == ERROR_PIPE_CONNECTED || GetLastError() == ERROR_NO_DATA;
  DWORD unused = 0;
  return ((!started && waiting) || Finish(started, operation, INFINITE, unused)) &&
         WaitForSingleObject(m_hStop, 0) == WAIT_TIMEOUT;
}

bool Pipe::Read(void* buffer, size_t size) {
  for (std::span left(static_cast<char*>(buffer), size); !left.empty();) {
    OVERLAPPED operation = MakeOperation(m_hDone.get());
    const BOOL started =
        ReadFile(m_hPipe.get(), left.data(), static_cast<DWORD>(left.size()), nullptr, &operation);
    DWORD read = 0;
    if (!Finish(started, operation, kPeerTimeoutMs, read) || read == 0) return false;
    left = left.subspan(read);
  }
  return true;
}

bool Pipe::Write(std::string_view bytes) {
  OVERLAPPED operation = MakeOperation(m_hDone.get());
  const BOOL started =
      WriteFile(m_hPipe.get(), bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &operation);
  DWORD written = 0;
  return Finish(started, operation, kPeerTimeoutMs, written) && written == bytes.size();
}

bool Pipe::Finish(BOOL started, OVERLAPPED& operation, DWORD timeoutMs, DWORD& bytes) {
  if (!started) {
    if (GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE events[] = {operation.hEvent, m_hStop};
    if (WaitForMultipleObjects(2, events, FALSE, timeoutMs) != WAIT_OBJECT_0) {
      CancelIo(m_hPipe.get());
    }
  }
  return GetOverlappedResult(m_hPipe.get(), &operation, &bytes, TRUE);
}
