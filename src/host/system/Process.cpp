#include "host/system/Process.h"

#include <psapi.h>
#include <shlwapi.h>

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"
#include "sdk/FamilyLibraries.h"

namespace {

constexpr DWORD kLongPath = 1024;
constexpr DWORD kReadAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
constexpr DWORD kLimitedAccess = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION, from Vista on.

CString GetImagePath(HANDLE process) {
  return FillText(kLongPath, [&](wchar_t* out) {
    if (GetModuleFileNameExW(process, nullptr, out, kLongPath) != 0) return;
    auto* query = GetExport<BOOL WINAPI(HANDLE, DWORD, wchar_t*, DWORD*)>(
        GetModuleHandleW(L"kernel32.dll"), "QueryFullProcessImageNameW");
    DWORD size = kLongPath;
    if (!query || !query(process, 0, out, &size)) *out = L'\0';
  });
}

}  // namespace

bool CopyWhole(const CString& text, wchar_t* out, DWORD chars) {
  const bool fits = text.View().size() < chars;
  lstrcpynW(out, fits ? text.GetString() : L"", static_cast<int>(chars));
  return fits && !text.IsEmpty();
}

std::optional<std::vector<PROCESSENTRY32W>> ListProcesses() {
  const UniqueHandle snapshot = AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;

  std::vector<PROCESSENTRY32W> processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back(entry);
  }
  return processes;
}

CString GetProcessImagePathById(DWORD pid) {
  UniqueHandle process(OpenProcess(kReadAccess, FALSE, pid));
  if (!process) process.reset(OpenProcess(kLimitedAccess, FALSE, pid));
  return process ? GetImagePath(process.get()) : CString();
}

DWORD GetProcessImagePathLong(DWORD pid, wchar_t* out, DWORD chars) {
  constexpr DWORD kSmallestBuffer = 100;
  if (!out || chars < kSmallestBuffer) return 0;

  const UniqueHandle process(OpenProcess(kReadAccess, FALSE, pid));
  CString path = process ? GetImagePath(process.get()) : CString();
  if (path.Find(L'~') >= 0) {
    wchar_t spelledOut[kLongPath];
    const DWORD length = GetLongPathNameW(path, spelledOut, kLongPath);
    if (length > 0 && length < kLongPath) path = spelledOut;
  }
  return CopyWhole(path, out, chars) ? path.GetLength() : 0;
}

BOOL FindProcessByImagePath(const CString& path, DWORD* pid) {
  const auto processes = path.IsEmpty() ? std::nullopt : ListProcesses();
  if (!processes) return FALSE;

  for (const PROCESSENTRY32W& process : *processes) {
    if (path.CompareNoCase(GetProcessImagePathById(process.th32ProcessID)) != 0) continue;
    if (pid) *pid = process.th32ProcessID;
    return TRUE;
  }
  return FALSE;
}

HWND FindWindowOfProcess(const wchar_t* className, DWORD pid) {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, className, nullptr));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == pid) return window;
  }
  return nullptr;
}

UniqueHandle OpenTokenOf(HANDLE process, DWORD access) {
  HANDLE token = nullptr;
  return UniqueHandle(process && OpenProcessToken(process, access, &token) ? token : nullptr);
}

CString GetTokenUserName(HANDLE process) {
  const UniqueHandle token = OpenTokenOf(process, TOKEN_QUERY);
  if (!token) return {};

  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};

  wchar_t name[MAX_PATH];
  wchar_t domain[MAX_PATH];
  DWORD nameSize = std::size(name);
  DWORD domainSize = std::size(domain);
  SID_NAME_USE use;
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
  return LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use) ? name : L"";
}

DWORD IsProcessProtect(const DWORD* pid, DWORD* state) {
  *state = 0;
  DWORD isProtected = 0;
  const UniqueModule library(TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\Drevlin.dll")));
  if (auto* query = GetExport<IsProcessProtectFn>(library.get(), "IsProcessProtect")) {
    query(&isProtected, *pid, state, 0);
  }
  return isProtected;
}

BOOL ResolveModuleRelativePath(HMODULE module, const wchar_t* path, wchar_t* out, DWORD outChars) {
  if (!out || outChars == 0) return FALSE;
  *out = L'\0';
  if (!path || !*path || outChars < MAX_PATH) return FALSE;
  return CopyWhole(PathIsRelativeW(path) ? GetModuleSubPath(module, path) : CString(path), out,
                   outChars);
}

UniqueHandle StartProcess(const CString& program, const CString& commandLine, WORD showCmd) {
  STARTUPINFOW startup{};
  GetStartupInfoW(&startup);
  startup.dwFlags |= STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCmd;

  std::wstring writableLine(commandLine.View());
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, writableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return nullptr;
  }
  const UniqueHandle thread(started.hThread);
  return UniqueHandle(started.hProcess);
}

BOOL StartProgram(HMODULE base, const wchar_t* path, const wchar_t* arguments, WORD showCmd,
                  BOOL waitIdle, DWORD waitMs) {
  wchar_t program[kLongPath];
  if (!ResolveModuleRelativePath(base, path, program, kLongPath)) return FALSE;

  const UniqueHandle process =
      StartProcess(program, L"\"" + CString(program) + L"\" " + arguments, showCmd);
  if (process && waitIdle) WaitForInputIdle(process.get(), waitMs);
  return process != nullptr;
}
