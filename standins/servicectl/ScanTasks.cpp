// The console's white-list scan tasks: a note in the shared block, then Marvolt.exe with the order.
#include "platform/window/Handles.h"
#include "sdk/ScanTaskShare.h"
#include "standins/common/Standin.h"
#include "standins/servicectl/Command.h"

namespace {

// The block exists for as long as any process has it open.
class SharedTask {
 public:
  SharedTask()
      : m_hMutex(CreateMutexW(nullptr, FALSE, ScanningTaskShare::kMutexName)),
        m_hMapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      ScanningTaskShare::kSize, ScanningTaskShare::kName)),
        m_view(MapViewOfFile(m_hMapping.get(), FILE_MAP_WRITE, 0, 0, ScanningTaskShare::kSize)) {
    Require(m_hMutex && m_view, L"cannot open the scan task's shared memory");
  }

  // Calls use(block) under the mutex.
  template <class Use>
  auto With(Use&& use) {
    Require(WaitForSingleObject(m_hMutex.get(), INFINITE) != WAIT_FAILED, L"cannot lock the task");
    const ScopeExit unlock([&] { ReleaseMutex(m_hMutex.get()); });
    return use(*static_cast<ScanningTaskShare*>(m_view.get()));
  }

 private:
  UniqueHandle m_hMutex;
  UniqueHandle m_hMapping;
  UniqueView m_view;
};

// Waits for the process: it hands the order to a running interface, or carries it out itself.
void RunInterface(const wchar_t* order, int taskId) {
  const CString program = GetInstalledPath(L"Marvolt.exe");
  std::wstring line(FormatText(L"\"%s\" /ScanTask %s /TaskId %d", program, order, taskId).View());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  Require(CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &started),
          L"cannot start " + program);
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  WaitForSingleObject(process.get(), INFINITE);
}

int ParseTaskId(const CString& text) {
  const int id = ParseNumber(text);
  Require(id > 0, L"a task's id is 1 or more");
  return id;
}

void Start(const Arguments& args) {
  const int id = ParseTaskId(args[0]);
  SharedTask task;
  task.With([&](ScanningTaskShare& share) {
    Require(share.status != ScanningTaskShare::kRunning,
            FormatText(L"task %lu is still running", share.taskId));
    share = {static_cast<DWORD>(id), ScanningTaskShare::kRunning};
  });
  RunInterface(L"/Hide", id);
}

void Cancel(const Arguments& args) {
  RunInterface(L"/Cancel", ParseTaskId(args[0]));
}

void PrintStatus(const Arguments&) {
  PrintLine(SharedTask().With([](const ScanningTaskShare& share) {
    return FormatText(L"%lu\t%lu", share.taskId, share.status);
  }));
}

const Command kStart(
    L"task start", L"ID",
    L"Orders a full-disk scan. Returns at once when the interface is running, else at its end.",
    Start);
const Command kCancel(L"task cancel", L"ID", L"Cancels the ordered scan with that id.", Cancel);
const Command kStatus(L"task status", L"",
                      L"Prints the ordered scan's id, and 1 while it runs, else 0.", PrintStatus);

}  // namespace
