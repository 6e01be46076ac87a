#include <atomic>

#include "host/FamilyPrograms.h"
#include "host/IpcUserHolder.h"
#include "host/family/OrvCommon.h"
#include "host/loader/Elevate.h"
#include "host/loader/OrvPublicDLLHelper.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/Process.h"
#include "host/system/Shell.h"
#include "platform/window/Thread.h"
#include "tests/support/FakeAgent.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

TEST(TrustedLoader, RefusesChangedAndUnlistedFiles) {
  const CString library = Installed(L"ZizAvazoz\\Drevlin.dll");
  const CString copy = Installed(L"ZizAvazoz\\Copy.dll");
  const ScopedFile unlisted(copy, ReadWholeFile(library));
  EXPECT_FALSE(VerifyTrustedFile(copy));
  EXPECT_FALSE(LoadThroughModuleLoader(copy));
  {
    const ScopedFile changed(library, WithChangedByte(library));
    EXPECT_FALSE(TrustedLoadLibrary(library));
    EXPECT_FALSE(LoadThroughModuleLoader(library));
  }
  EXPECT_TRUE(
      UniqueModule(TrustedLoadLibrary(Installed(L"sertis") + L"\\..\\zizavazoz\\DREVLIN.DLL")));
}

// A library that the verifier loaded is not hashed again, since nobody can write its file while it
// is loaded; but its file can be moved away, and another put in its place.
TEST(TrustedLoader, ALoadedLibraryCountsAsCheckedOnlyWhileItsPathNamesItsFile) {
  const CString library = Installed(L"ZizAvazoz\\Drevlin.dll");
  const CString moved = library + L".loaded";
  const std::string changed = WithChangedByte(library);
  const UniqueModule loaded(TrustedLoadLibrary(library));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(VerifyTrustedFile(library));
  EXPECT_EQ(UniqueModule(TrustedLoadLibrary(library)).get(), loaded.get());

  ASSERT_TRUE(MoveFileW(library, moved));
  {
    const ScopedFile replaced(library, changed);
    EXPECT_FALSE(VerifyTrustedFile(library));
    EXPECT_FALSE(LoadThroughModuleLoader(library));
  }
  EXPECT_TRUE(MoveFileW(moved, library));
  EXPECT_TRUE(VerifyTrustedFile(library));
}

bool CanBeWritten(const CString& path) {
  return OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING) !=
         nullptr;
}

// The load that follows an approval takes the file without hashing it again, so from the approval
// until the next call nobody can change it; after that call a changed file is hashed and refused.
TEST(TrustedLoader, AnApprovedLibraryCannotChangeBeforeItsLoad) {
  const CString library = Installed(L"ZizAvazoz\\Drevlin.dll");
  const CString moved = library + L".moved";
  ASSERT_TRUE(IsFileApproved(library));
  EXPECT_FALSE(CanBeWritten(library));
  EXPECT_FALSE(MoveFileW(library, moved));

  ASSERT_TRUE(IsFileApproved(Installed(L"OrvBase.dll")));
  EXPECT_TRUE(CanBeWritten(library));
  {
    const ScopedFile changed(library, WithChangedByte(library));
    EXPECT_FALSE(LoadThroughModuleLoader(library));
    EXPECT_FALSE(IsFileApproved(library));
    EXPECT_FALSE(LoadThroughModuleLoader(library));
  }
  ASSERT_TRUE(IsFileApproved(library));
  const UniqueModule loaded(
      LoadThroughModuleLoader(Installed(L"ZizAvazoz\\..\\zizavazoz\\DREVLIN.dll")));
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(IsFileApproved(Installed(L"OrvBase.dll")));
  // A program that the verifier approves is run, not loaded, and so is not held.
  EXPECT_TRUE(IsFileApproved(Installed(L"sertis\\OrvTray.exe")));
  EXPECT_TRUE(CanBeWritten(Installed(L"sertis\\OrvTray.exe")));
}

TEST(TrustedLoader, LoadsNothingWithoutTheLaunchersLibrary) {
  if (DelegatedToFreshProcess()) return;
  FreeLibrary(GetModuleHandleW(L"VuravoraDI.dll"));
  EXPECT_FALSE(TrustedLoadLibrary(Installed(L"OrvBase.dll")));
  EXPECT_FALSE(LoadOrvBaseOnce(Installed(L"OrvBase.dll")));
}

TEST(FamilyLibrary, IsTriedOnceAndAnswersDefaultsForWhatItLacks) {
  COrvUtilExportFuncs withoutExports;
  EXPECT_FALSE(withoutExports.LoadOnce(Installed(L"merrowin.dll")));
  EXPECT_FALSE(GetModuleHandleW(L"merrowin.dll"));
  EXPECT_FALSE(withoutExports.LoadOnce(Installed(L"..\\..\\OrvUtil.dll")));
  EXPECT_EQ(withoutExports.RunElevatedEx(L"a.exe", L"", 0, 0, nullptr), -2);

  COrvUtilExportFuncs util;
  ASSERT_TRUE(util.LoadOnce(Installed(L"..\\..\\OrvUtil.dll")));
  EXPECT_EQ(util.RunElevatedEx(L"a.exe", L"", 0, 0, nullptr), 0);
  EXPECT_EQ(util.RunElevated(L"a.exe", L"", 0), 0);
  void* entry = nullptr;
  EXPECT_FALSE(util.GetExport(kUtilRunElevatedEx + 1, &entry));
}

// What GetModuleFileNameW answers for a program whose path does not fit: as much as fits.
DWORD WINAPI CutTheProgramsPath(HMODULE module, LPWSTR out, DWORD size) {
  using Real = ScopedImport<decltype(GetModuleFileNameW)>;
  if (module || size == 0) return Real::real(module, out, size);
  std::fill_n(out, size - 1, L'a');
  out[size - 1] = L'\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

std::vector<CString> g_modulesAsked;

BOOL WINAPI NoteTheModuleAsked(DWORD flags, LPCWSTR name, HMODULE* out) {
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) g_modulesAsked.emplace_back(name);
  return ScopedImport<decltype(GetModuleHandleExW)>::real(flags, name, out);
}

TEST(Elevation, AProgramPathThatDoesNotFitLoadsNoLibraryByItsBareName) {
  if (DelegatedToFreshProcess()) return;
  const ScopedImport cut(&GetModuleFileNameW, &CutTheProgramsPath);
  const ScopedImport asked(&GetModuleHandleExW, &NoteTheModuleAsked,
                           GetModuleHandleW(L"VuravoraDI.dll"));
  EXPECT_EQ(ElevateViaOrvUtil(nullptr), kElevationLibraryMissing);
  EXPECT_EQ(g_modulesAsked, std::vector<CString>());
  EXPECT_FALSE(GetModuleHandleW(L"OrvUtil.dll"));

  // The family's common library is looked for beside the program in the same way.
  const OrvCommon common(0);
  EXPECT_EQ(g_modulesAsked, std::vector<CString>());
  EXPECT_FALSE(GetModuleHandleW(L"OrvCommon.dll"));
}

TEST(FamilyTray, ARunningOneIsToldUnlessTheStartIsHidden) {
  const std::pair<const wchar_t*, size_t> cases[] = {
      {L"a.exe", 1}, {L"a.exe /hide", 0}, {L"a.exe /HIDE", 1}, {L"a.exe /funname=ABOUT /hide", 1}};
  for (const auto& [line, count] : cases) {
    const MessageRecorder tray(kTrayWindowClass);
    EnsureFamilyTray(kTrayCommandStarted, line);
    PumpPendingMessages();
    const MessageRecorder::Message greeting(1046, 0xFFFFFFFF, TRAY_SENDER_TAG);
    EXPECT_EQ(tray.received, std::vector(count, greeting)) << ToUtf8(line);
  }
}

TEST(FamilyTray, IsStartedOnlyWhenItIsTheOneInstalled) {
  const UniqueHandle keepsItAlive(CreateMutexW(nullptr, FALSE, L"Global//ZelmMarvoltUIMutex"));
  const CString tray = Installed(L"sertis\\OrvTray.exe");
  {
    const ScopedFile changed(tray, WithChangedByte(tray));
    EnsureFamilyTray(kTrayCommandStarted, L"a.exe");
    ASSERT_FALSE(FindProcessByImagePath(tray, nullptr));
  }
  EnsureFamilyTray(kTrayCommandStarted, L"a.exe");
  ASSERT_TRUE(WaitUntil(IsTrayWindowPresent));
  DWORD pid = 0;
  ASSERT_TRUE(FindProcessByImagePath(CString(tray).MakeUpper(), &pid));
  EXPECT_TRUE(FindWindowOfProcess(kTrayWindowClass, pid));
  PostToTray(WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([] { return !IsTrayWindowPresent(); }));
}

TEST(StartProgram, AnEmptyOrCutOffPathStartsNothing) {
  // The arguments must not be taken for the program.
  EXPECT_FALSE(StartProgram(nullptr, L"", L"notepad.exe", SW_SHOW, FALSE, 0));
  wchar_t out[MAX_PATH] = L"old";
  const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH, L'a');
  EXPECT_FALSE(ResolveModuleRelativePath(nullptr, tooLong.c_str(), out, MAX_PATH));
  EXPECT_STREQ(out, L"");
  EXPECT_FALSE(ResolveModuleRelativePath(nullptr, L"", out, MAX_PATH));
  EXPECT_TRUE(ResolveModuleRelativePath(nullptr, L"x.exe", out, MAX_PATH));
  EXPECT_EQ(WorkPath(L"x.exe"), out);
}

CString g_explorerProgram;

// Notes what would have been started, and starts nothing: no window of Explorer's is wanted here.
BOOL WINAPI RefuseToStart(LPCWSTR program, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                          BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION) {
  g_explorerProgram = program ? program : L"(none)";
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(ShowInExplorer, NamesExplorerAndAPathCannotLeaveItsQuotes) {
  EXPECT_EQ(MakeExplorerCommandLine(L"e.exe", L"C:\\a b", TRUE), L"e.exe  /select, \"C:\\a b\"");
  EXPECT_EQ(MakeExplorerCommandLine(L"e.exe", L"C:\\a b", FALSE), L"e.exe  \"C:\\a b\"");

  const ScopedImport start(&CreateProcessW, &RefuseToStart);
  EXPECT_FALSE(ShowInExplorer(L"C:\\a\" \"C:\\evil.exe", TRUE));
  EXPECT_EQ(g_explorerProgram, L"");
  EXPECT_FALSE(ShowInExplorer(L"C:\\a b", TRUE));
  wchar_t windows[MAX_PATH] = {};
  ASSERT_TRUE(GetWindowsDirectoryW(windows, MAX_PATH));
  EXPECT_EQ(g_explorerProgram.CompareNoCase(CombinePath(windows, L"explorer.exe")), 0)
      << ToUtf8(g_explorerProgram);
}

// Puts another file in the program's place at the moment it is started, as anyone who can write
// its folder could try to, and notes whether that worked.
struct Swapper {
  static bool TrySwap() {
    ++starts;
    if (ReplaceWholeFile(program, WithChangedByte(program))) ++swaps;
    return true;
  }
  static BOOL WINAPI ShellExecute(SHELLEXECUTEINFOW* info) {
    return TrySwap() && ScopedImport<decltype(ShellExecuteExW)>::real(info);
  }
  static BOOL WINAPI CreateProcess(LPCWSTR application, LPWSTR line, LPSECURITY_ATTRIBUTES process,
                                   LPSECURITY_ATTRIBUTES thread, BOOL inherit, DWORD flags,
                                   LPVOID environment, LPCWSTR folder, LPSTARTUPINFOW startup,
                                   LPPROCESS_INFORMATION out) {
    return TrySwap() &&
           ScopedImport<decltype(CreateProcessW)>::real(application, line, process, thread, inherit,
                                                        flags, environment, folder, startup, out);
  }

  static inline CString program;
  static inline int starts = 0;
  static inline int swaps = 0;
};

TEST(TrustedStart, NoOtherFileTakesTheProgramsPlaceWhileItStarts) {
  const std::tuple<const wchar_t*, const wchar_t*, std::function<void()>> cases[] = {
      {L"sertis\\OrvTray.exe", kTrayWindowClass,
       [] { EnsureFamilyTray(kTrayCommandStarted, L"a.exe"); }},
      {L"sertis\\RarEdavireZadode.exe", kSettingWindowClass, [] { OpenSettingPanel(22001); }},
  };
  for (const auto& [relative, windowClass, start] : cases) {
    const CString program = Installed(relative);
    const std::string original = ReadWholeFile(program).value();
    Swapper::program = program;
    Swapper::starts = Swapper::swaps = 0;
    {
      const ScopedImport created(&CreateProcessW, &Swapper::CreateProcess);
      const ScopedImport executed(&ShellExecuteExW, &Swapper::ShellExecute);
      const ScopedImport launched(&ShellExecuteExW, &Swapper::ShellExecute,
                                  GetModuleHandleW(L"VuravoraDI.dll"));
      start();
    }
    EXPECT_EQ(Swapper::starts, 1) << ToUtf8(relative);
    EXPECT_EQ(Swapper::swaps, 0) << ToUtf8(relative);

    HWND window = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (window = FindWindowW(windowClass, nullptr)) != nullptr; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !FindProcessByImagePath(program, nullptr); }));
    if (Swapper::swaps > 0) WriteTestFile(program, original);
  }
}

TEST(SettingProgram, NamesItsPanelAndQuitsOnRequest) {
  const auto title = [] { return CWindow(FindWindowW(kSettingWindowClass, nullptr)).GetText(); };
  ASSERT_TRUE(OpenSettingPanel(22001));
  EXPECT_TRUE(WaitUntil([&] { return title().Find(L"22001") >= 0; }));
  StartSettingProgram(L"/quit");
  EXPECT_TRUE(WaitUntil([&] { return title().IsEmpty(); }));
}

TEST(IpcUser, AnswersNotConnectedOnceLoaded) {
  IpcUserHolder agent;
  IpcReply reply;
  EXPECT_EQ(agent.QueryProp(kIpcPropConnected, &reply), E_INVALIDARG);
  ASSERT_TRUE(agent.LoadIpcUser());
  EXPECT_EQ(agent.QueryProp(kIpcPropConnected, &reply), S_OK);
  EXPECT_STREQ(reply.text, L"0");
  EXPECT_EQ(agent.QueryProp(kIpcPropPolicyTime, &reply), E_FAIL);
}

// Notes whether two callers were ever inside a piece of the agent at once. The first one in waits
// there until another joins it, or for as long as a second caller would need to get in if nothing
// kept it out.
class Crowding {
 public:
  void PassThrough() {
    constexpr DWORD kHoldMs = 500;
    if (++m_inside > 1) {
      m_crowded = true;
      SetEvent(m_joined.get());
    } else if (m_passed == 0) {
      WaitForSingleObject(m_joined.get(), kHoldMs);
    }
    ++m_passed;
    --m_inside;
  }
  bool WasCrowded() const { return m_crowded; }
  int Passed() const { return m_passed; }

 private:
  std::atomic<int> m_inside = 0;
  std::atomic<bool> m_crowded = false;
  std::atomic<int> m_passed = 0;
  UniqueHandle m_joined = CreateManualResetEvent();
};

Crowding g_creating;
Crowding g_querying;

struct CrowdedAgent final : FakeAgent {
  STDMETHODIMP Query(const wchar_t*, IpcReply* reply) override {
    g_querying.PassThrough();
    reply->result = 0;
    return S_OK;
  }
};

HRESULT CreateCrowdedAgent(DWORD, IIPCUser** out) {
  static CrowdedAgent agent;
  g_creating.PassThrough();
  *out = &agent;
  return S_OK;
}

// A window that lets its poll thread go starts another while the first may still be inside the
// agent: one object is made, and it hears one question at a time.
TEST(IpcUser, TakesOneCallerAtATime) {
  const ScopedAgentFactory<CreateCrowdedAgent> offer;
  IpcUserHolder agent;
  const UniqueHandle go = CreateManualResetEvent();
  std::atomic<int> answered = 0;
  const auto poll = [&] {
    WaitForSingleObject(go.get(), INFINITE);
    IpcReply reply;
    if (agent.LoadIpcUser() && agent.QueryProp(kIpcPropConnected, &reply) == S_OK) ++answered;
  };
  const UniqueHandle threads[] = {StartThread(poll), StartThread(poll)};
  SetEvent(go.get());
  for (const UniqueHandle& thread : threads)
    WaitForSingleObject(thread.get(), INFINITE);

  EXPECT_EQ(answered, 2);
  EXPECT_EQ(g_creating.Passed(), 1);
  EXPECT_FALSE(g_creating.WasCrowded());
  EXPECT_FALSE(g_querying.WasCrowded());
}

}  // namespace
