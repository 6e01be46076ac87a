#include "host/system/SystemTools.h"

#include <dlgs.h>
#include <psapi.h>
#include <shlobj.h>

#include <thread>

#include "host/family/Product.h"
#include "host/system/Process.h"
#include "host/system/ProcessTools.h"
#include "host/system/SafeMutex.h"
#include "host/system/Shell.h"
#include "platform/window/ComPtr.h"
#include "sdk/FamilyLibraries.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

TEST(FormatSizeText, KeepsItsUnitAtEverySize) {
  constexpr UINT64 kMega = 1 << 20, kGiga = 1 << 30;
  const std::pair<UINT64, const wchar_t*> cases[] = {
      {1024, L"1024 B"},       {1025, L"1.00 KB"},          {kMega, L"1024.0 KB"},
      {kMega + 1, L"1.00 MB"}, {kGiga * 3 / 2, L"1.50 GB"}, {kGiga * 100000, L"100000 GB"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(FormatSizeText(bytes), text);
  }
}

CString g_shown;

BOOL WINAPI RefuseToShow(SHELLEXECUTEINFOW* info) {
  g_shown = CString(info->lpVerb) + L" " + info->lpFile;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(SystemTools, FailuresAreReportedAsFailures) {
  const UniqueHandle squatter(CreateEventW(nullptr, FALSE, FALSE, L"taken"));
  EXPECT_FALSE(ProbeNamedMutex(L"taken"));
  EXPECT_TRUE(ProbeNamedMutex(L"free"));

  const CString file = WorkPath(L"a\\b\\read-only");
  EXPECT_TRUE(CreateDirectoryPath(WorkPath(L"a\\b"), TRUE));
  WriteTestFile(file, "");
  {
    const ScopedImport shell(&ShellExecuteExW, &RefuseToShow);
    // The shell would answer an absent file with a message box, which waits for a click.
    EXPECT_FALSE(ShowFileProperties(WorkPath(L"absent")));
    EXPECT_EQ(g_shown, L"");
    EXPECT_FALSE(ShowFileProperties(file));
    EXPECT_EQ(g_shown, L"properties " + file);
  }
  SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(ForceDeleteFile(WorkPath(L"a")));
  EXPECT_TRUE(ForceDeleteFile(file));
  EXPECT_FALSE(FileExists(file));
}

TEST(PumpMessages, LeavesTheQuitForTheRealLoop) {
  PostQuitMessage(7);
  PumpMessages(10);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7U);
}

TEST(Processes, APathThatDoesNotFitIsNotWritten) {
  const CString program = WorkPath((std::wstring(120, L'x') + L"\\long.exe").c_str());
  WriteTestFile(program, ReadWholeFile(Installed(L"sertis\\RarEdavireZadode.exe")).value());
  const ChildProcess child(program, L"/panel=1");
  ASSERT_TRUE(WaitUntil([&] { return FindWindowOfProcess(kSettingWindowClass, child.GetId()); }));

  std::wstring buffer(200, L'#');
  EXPECT_EQ(GetProcessImagePathLong(child.GetId(), buffer.data(), 100), 0U);
  EXPECT_EQ(buffer.substr(100), std::wstring(100, L'#'));
  EXPECT_TRUE(GetProcessImagePath(child.GetId(), buffer.data(), 200));
  EXPECT_EQ(program, buffer.c_str());

  DWORD parent = 0;
  CString name;
  EXPECT_TRUE(GetParentProcess(GetProcessIdOfHandle(child.GetHandle()), &parent, name));
  EXPECT_EQ(parent, GetCurrentProcessId());
  EXPECT_EQ(CountProcessesByPath(L"xx\\long.exe", TRUE), 1);
  EXPECT_TRUE(WaitUntil([&] { return child.HasEnded(); }));
}

DWORD WINAPI CannotRead(HANDLE, HMODULE, LPWSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return 0;
}

TEST(Processes, AnImagePathIsFoundWhenTheModulesCannotBeRead) {
  // Before anything else has looked at the processes.
  if (DelegatedToFreshProcess()) return;
  // The library's header does not declare it imported, so the address is in the library.
  const ScopedImport unreadable(GetExport<decltype(GetModuleFileNameExW)>(
                                    GetModuleHandleW(L"psapi.dll"), "GetModuleFileNameExW"),
                                &CannotRead);
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), path, MAX_PATH));
  EXPECT_EQ(GetModulePath(nullptr).CompareNoCase(path), 0) << ToUtf8(path);
}

TEST(SafeMutex, OnlyAVerifiedProcessCountsAsAnotherInstance) {
  const CString installed = Installed(L"sertis\\RarEdavireZadode.exe");
  const CString forged = WorkPath(L"RarEdavireZadode.exe");
  WriteTestFile(forged, ReadWholeFile(installed).value());

  CSafeMutex mutexes;
  HWND window = nullptr;
  const auto anotherRuns = [&] {
    return mutexes.IsAnotherInstanceRunning(L"marker", L"instance", kSettingWindowClass,
                                            L"raredavirezadode.exe", &window);
  };
  EXPECT_FALSE(anotherRuns());
  for (const CString& program : {forged, installed}) {
    const ChildProcess child(program, L"/panel=1");
    ASSERT_TRUE(WaitUntil([&] { return FindWindowOfProcess(kSettingWindowClass, child.GetId()); }));
    EXPECT_EQ(anotherRuns(), program == installed);
    EXPECT_EQ(IsWindow(window), program == installed);
  }
  mutexes.ReleaseAll();
  EXPECT_FALSE(UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, L"instance")));
}

// A snapshot of the test's own making: each of its ids stands for one running program.
struct StagedSnapshot {
  static BOOL WINAPI First(HANDLE snapshot, PROCESSENTRY32W* entry) {
    next = 0;
    return Next(snapshot, entry);
  }
  static BOOL WINAPI Next(HANDLE, PROCESSENTRY32W* entry) {
    if (next >= ids.size()) {
      SetLastError(ERROR_NO_MORE_FILES);
      return FALSE;
    }
    entry->th32ProcessID = ids[next++];
    lstrcpynW(entry->szExeFile, L"RarEdavireZadode.exe", MAX_PATH);
    return TRUE;
  }
  static HANDLE WINAPI Open(DWORD access, BOOL inherit, DWORD pid) {
    const bool staged = std::ranges::count(ids, pid) > 0;
    return ScopedImport<decltype(OpenProcess)>::real(access, inherit, staged ? program : pid);
  }

  static inline std::vector<DWORD> ids;
  static inline size_t next = 0;
  static inline DWORD program = 0;
};

// The first of them with a window is the one told: the order is the system's, not the ids'.
TEST(SafeMutex, VerifiedProcessesComeInTheSnapshotsOrder) {
  const ChildProcess settings(Installed(L"sertis\\RarEdavireZadode.exe"), L"/panel=1");
  ASSERT_TRUE(
      WaitUntil([&] { return FindWindowOfProcess(kSettingWindowClass, settings.GetId()); }));
  StagedSnapshot::ids = {0x7FF0, 0x7FE0, 0x7FF8};
  StagedSnapshot::program = settings.GetId();
  std::vector<DWORD> found;
  {
    // As the program imports them; their names lead to stubs.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const ScopedImport first(GetExport<decltype(Process32FirstW)>(kernel, "Process32FirstW"),
                             &StagedSnapshot::First);
    const ScopedImport next(GetExport<decltype(Process32NextW)>(kernel, "Process32NextW"),
                            &StagedSnapshot::Next);
    const ScopedImport open(&OpenProcess, &StagedSnapshot::Open);
    CSafeMutex::FindVerifiedProcesses(L"raredavirezadode.exe", &found);
  }
  EXPECT_EQ(found, StagedSnapshot::ids);
  PostMessageW(FindWindowOfProcess(kSettingWindowClass, settings.GetId()), WM_CLOSE, 0, 0);
}

TEST(Shell, AShortcutLeadsToItsTargetAndAMissingOneToAFailure) {
  const CString target = WorkPath(L"目标 file.txt");
  const CString shortcut = WorkPath(L"shortcut.lnk");
  WriteTestFile(target, "");
  {
    CComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IShellLinkW, link.PutVoid()));
    link->SetPath(target);
    ASSERT_HRESULT_SUCCEEDED(QueryAs<IPersistFile>(link)->Save(shortcut, TRUE));
  }
  wchar_t found[MAX_PATH] = {};
  ASSERT_HRESULT_SUCCEEDED(ResolveShortcut(shortcut, found, MAX_PATH));
  EXPECT_EQ(target.CompareNoCase(found), 0) << ToUtf8(found);
  EXPECT_HRESULT_FAILED(ResolveShortcut(WorkPath(L"absent.lnk"), found, MAX_PATH));
}

TEST(Shell, TheDesktopsViewLeadsToTheShellsAutomation) {
  void* none = nullptr;
  EXPECT_EQ(FindDesktopFolderView(IID_IShellView, nullptr), E_INVALIDARG);
  EXPECT_EQ(GetDesktopAutomationObject(nullptr, IID_IDispatch, &none), E_INVALIDARG);

  CComPtr<IShellView> view;
  ASSERT_HRESULT_SUCCEEDED(FindDesktopFolderView(IID_IShellView, view.PutVoid()));
  CComPtr<IShellDispatch2> shell;
  EXPECT_HRESULT_SUCCEEDED(GetDesktopAutomationObject(view, IID_IShellDispatch2, shell.PutVoid()));
  EXPECT_TRUE(shell);
}

BOOL CALLBACK NoteDialog(HWND window, LPARAM out) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, std::size(name));
  if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0)
    *reinterpret_cast<HWND*>(out) = window;
  return TRUE;
}

// The system's file picker, once it is open on the test's thread.
HWND FindFilePicker(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, NoteDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Its library is loaded only when it first opens; what opens is the system's own picker.
TEST(Shell, TheFilePickerGivesTheFileChosenInIt) {
  const CString chosen = WorkPath(L"选中的 file.dat");
  WriteTestFile(chosen, "");
  std::thread user([&, thread = GetCurrentThreadId()] {
    HWND picker = nullptr;
    if (!WaitUntil([&] { return (picker = FindFilePicker(thread)) != nullptr; })) return;
    for (const int name : {cmb13, edt1})
      SetDlgItemTextW(picker, name, chosen);
    PostMessageW(picker, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(BrowseForFile(L"数据\0*.dat\0", nullptr).CompareNoCase(chosen), 0);
  user.join();
}

TEST(Shell, TheFolderPickerOpensCentredOnItsOwner) {
  const Unique<HWND, &DestroyWindow> owner(CreateWindowW(L"Static", nullptr, WS_POPUP | WS_VISIBLE,
                                                         120, 60, 800, 600, nullptr, nullptr,
                                                         nullptr, nullptr));
  RECT picker{};
  std::thread user([&, thread = GetCurrentThreadId()] {
    HWND window = nullptr;
    if (!WaitUntil([&] { return (window = FindFilePicker(thread)) != nullptr; })) return;
    GetWindowRect(window, &picker);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(BrowseForFolder(L"选择文件夹", owner.get()), L"");
  user.join();
  EXPECT_NEAR((picker.left + picker.right) / 2, 120 + 400, 1);
  EXPECT_NEAR((picker.top + picker.bottom) / 2, 60 + 300, 1);
}

TEST(Accounts, TheTokenNamesItsUserWithoutTheDomain) {
  wchar_t user[256] = {};
  DWORD length = std::size(user);
  ASSERT_TRUE(GetUserNameW(user, &length));
  EXPECT_EQ(GetTokenUserName(GetCurrentProcess()).CompareNoCase(user), 0);
  EXPECT_EQ(GetTokenUserName(nullptr), L"");
}

TEST(SystemTools, AMissingProtectionDeviceGivesTheFallback) {
  EXPECT_EQ(QueryProcessSelfProtection(GetCurrentProcessId(), TRUE), 1U);
  EXPECT_EQ(QueryProcessSelfProtection(GetCurrentProcessId(), FALSE), 0U);
  EXPECT_EQ(IsSelfProtected(), 0U);
}

TEST(SystemTools, AGuidNeedsRoomForSixtyFourCharacters) {
  wchar_t guid[64];
  EXPECT_FALSE(MakeGuidString(guid, 63));
  ASSERT_TRUE(MakeGuidString(guid, 64));
  EXPECT_EQ(wcslen(guid), 38U);
  EXPECT_NE(CString(guid), [] {
    wchar_t other[64];
    MakeGuidString(other, 64);
    return CString(other);
  }());
}

}  // namespace
