#include "host/system/SafeMutex.h"

#include <mutex>

#include "host/loader/TrustedLoader.h"
#include "host/system/Process.h"
#include "host/system/ProcessTools.h"

BOOL CSafeMutex::Acquire(const wchar_t* name) {
  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, name));
  if (!mutex) return FALSE;
  Keep(std::move(mutex));
  return TRUE;
}

void CSafeMutex::Keep(UniqueHandle mutex) {
  const std::scoped_lock lock(m_lock);
  m_handles.push_back(std::move(mutex));
}

BOOL CSafeMutex::ReleaseAll() {
  std::vector<UniqueHandle> handles;
  {
    const std::scoped_lock lock(m_lock);
    handles.swap(m_handles);
  }
  for (UniqueHandle& mutex : handles) {
    ReleaseMutex(mutex.get());
    mutex.reset();
  }
  return TRUE;
}

BOOL CSafeMutex::IsAnotherInstanceRunning(const wchar_t* markerName, const wchar_t* instanceName,
                                          const wchar_t* windowClass, const wchar_t* exeName,
                                          HWND* window) {
  ProbeNamedMutex(markerName);

  UniqueHandle instance(CreateMutexW(nullptr, TRUE, instanceName));
  if (!instance) return FALSE;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    Keep(std::move(instance));
    return FALSE;
  }
  instance.reset();

  std::vector<DWORD> others;
  FindVerifiedProcesses(exeName, &others);
  for (const DWORD other : others) {
    if (!window || IsWindow(*window = FindWindowOfProcess(windowClass, other))) break;
  }
  return !others.empty();
}

// In the snapshot's order, in which the caller looks for the first one with a window.
void CSafeMutex::FindVerifiedProcesses(const wchar_t* exeName, std::vector<DWORD>* ids) {
  const CString name = exeName;
  for (const PROCESSENTRY32W& process : ListProcesses().value_or(std::vector<PROCESSENTRY32W>())) {
    const DWORD id = process.th32ProcessID;
    if (id != GetCurrentProcessId() && name.CompareNoCase(process.szExeFile) == 0 &&
        IsVerifiedProcess(id)) {
      ids->push_back(id);
    }
  }
}

BOOL IsVerifiedProcess(DWORD processId) {
  wchar_t path[1024];
  return GetProcessImagePathLong(processId, path, std::size(path)) && IsFileApproved(path);
}
