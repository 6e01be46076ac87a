#include "host/system/ProcessTools.h"

#include <shlobj.h>
#include <winternl.h>

#include <algorithm>

#include "host/system/Process.h"

namespace {

template <class Match>
BOOL CollectProcesses(std::set<DWORD>& ids, Match match) {
  const auto processes = ListProcesses();
  if (!processes) return FALSE;
  for (const PROCESSENTRY32W& process : *processes) {
    if (match(process)) ids.insert(process.th32ProcessID);
  }
  return TRUE;
}

std::optional<PROCESSENTRY32W> FindProcess(DWORD pid) {
  const auto processes = ListProcesses().value_or(std::vector<PROCESSENTRY32W>());
  const auto found = std::ranges::find(processes, pid, &PROCESSENTRY32W::th32ProcessID);
  return found == processes.end() ? std::nullopt : std::optional(*found);
}

// These answer ERROR_SUCCESS or the reason, which is read before any handle is closed.
DWORD EnablePrivilege(const wchar_t* name) {
  const UniqueHandle token = OpenTokenOf(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES);
  TOKEN_PRIVILEGES privileges{1, {{{}, SE_PRIVILEGE_ENABLED}}};
  if (token && LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) {
    SetLastError(ERROR_SUCCESS);
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  }
  return GetLastError();
}

DWORD DuplicateShellToken(UniqueHandle& primary) {
  constexpr DWORD kAccess = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY |
                            TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID;
  DWORD pid = 0;
  if (!GetWindowThreadProcessId(GetShellWindow(), &pid)) return ERROR_INVALID_WINDOW_HANDLE;
  const UniqueHandle shell(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
  const UniqueHandle token = shell ? OpenTokenOf(shell.get(), TOKEN_DUPLICATE) : nullptr;
  HANDLE copy = nullptr;
  if (!token || !DuplicateTokenEx(token.get(), kAccess, nullptr, SecurityImpersonation,
                                  TokenPrimary, &copy)) {
    return GetLastError();
  }
  primary.reset(copy);
  return ERROR_SUCCESS;
}

}  // namespace

BOOL GetProcessImagePath(DWORD pid, wchar_t* out, int chars) {
  return out && chars > 0 && CopyWhole(GetProcessImagePathById(pid), out, chars);
}

DWORD GetProcessIdOfHandle(HANDLE process) {
  // Windows XP has the first from its first service pack on.
  if (auto* getId =
          GetExport<DWORD WINAPI(HANDLE)>(GetModuleHandleW(L"kernel32.dll"), "GetProcessId")) {
    return getId(process);
  }
  auto* query = GetExport<decltype(NtQueryInformationProcess)>(GetModuleHandleW(L"ntdll.dll"),
                                                               "NtQueryInformationProcess");
  PROCESS_BASIC_INFORMATION info{};
  const bool known =
      query && query(process, ProcessBasicInformation, &info, sizeof info, nullptr) >= 0;
  return known ? static_cast<DWORD>(info.UniqueProcessId) : 0;
}

CString GetProcessNameById(DWORD pid) {
  const auto process = FindProcess(pid);
  return process ? process->szExeFile : L"";
}

BOOL GetParentProcess(DWORD pid, DWORD* parentPid, CString& parentName) {
  const auto process = FindProcess(pid);
  if (!process) return FALSE;
  if (parentPid) *parentPid = process->th32ParentProcessID;
  parentName = GetProcessNameById(process->th32ParentProcessID);
  return TRUE;
}

int CountProcessesByPath(const wchar_t* needle, BOOL terminate) {
  if (!needle || !*needle) return 0;
  std::set<DWORD> ids;
  CollectProcesses(ids, [&](const PROCESSENTRY32W& process) {
    return GetProcessImagePathById(process.th32ProcessID).MakeLower().Find(needle) >= 0;
  });
  if (terminate) TerminateProcessSet(ids);
  return static_cast<int>(ids.size());
}

BOOL CollectProcessIdsByName(const CString& exeName, std::set<DWORD>& ids) {
  ids.clear();
  return CollectProcesses(ids, [&](const PROCESSENTRY32W& process) {
    return exeName.CompareNoCase(process.szExeFile) == 0;
  });
}

BOOL CollectChildProcessIds(DWORD parentPid, std::set<DWORD>& ids) {
  return CollectProcesses(ids, [&](const PROCESSENTRY32W& process) {
    return process.th32ParentProcessID == parentPid;
  });
}

BOOL CollectThreadIds(DWORD pid, std::set<DWORD>& ids) {
  const UniqueHandle snapshot = AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return FALSE;

  ids.clear();
  THREADENTRY32 thread{};
  thread.dwSize = sizeof thread;
  for (BOOL more = Thread32First(snapshot.get(), &thread); more;
       more = Thread32Next(snapshot.get(), &thread)) {
    if (thread.th32OwnerProcessID == pid) ids.insert(thread.th32ThreadID);
  }
  return TRUE;
}

BOOL TerminateProcessById(DWORD pid, UINT exitCode) {
  const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, pid));
  return process && TerminateProcess(process.get(), exitCode);
}

void TerminateProcessSet(const std::set<DWORD>& ids) {
  for (const DWORD id : ids) {
    TerminateProcessById(id);
  }
}

BOOL ProbeNamedMutex(const wchar_t* name) {
  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, name));
  if (!mutex) return FALSE;
  if (GetLastError() != ERROR_ALREADY_EXISTS) mutex.release();
  return TRUE;
}

BOOL IsUserAdmin() {
  return IsUserAnAdmin();
}

BOOL CreateProcessWithShellToken(const wchar_t* application, wchar_t* commandLine,
                                 const wchar_t* folder, STARTUPINFOW* startup,
                                 PROCESS_INFORMATION* started, DWORD* error) {
  // From Vista on, as is elevation.
  auto* create = GetExport<BOOL WINAPI(HANDLE, DWORD, const wchar_t*, wchar_t*, DWORD, void*,
                                       const wchar_t*, STARTUPINFOW*, PROCESS_INFORMATION*)>(
      GetModuleHandleW(L"advapi32.dll"), "CreateProcessWithTokenW");
  UniqueHandle token;
  DWORD result = create ? EnablePrivilege(SE_INCREASE_QUOTA_NAME) : ERROR_PROC_NOT_FOUND;
  if (result == ERROR_SUCCESS) result = DuplicateShellToken(token);
  if (result == ERROR_SUCCESS &&
      !create(token.get(), 0, application, commandLine, 0, nullptr, folder, startup, started)) {
    result = GetLastError();
  }
  if (error) *error = result;
  return result == ERROR_SUCCESS;
}
