#include <aclapi.h>
#include <lm.h>
#include <sddl.h>

#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "host/log/MyLog.h"
#include "host/log/Records.h"
#include "platform/window/Registry.h"
#include "platform/window/Window.h"
#include "sdk/Installation.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

std::wstring ReadWide(const CString& path) {
  const std::string bytes = ReadWholeFile(path).value();
  return {reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2};
}

TEST(MyLog, AppendsUnderOneMarkAndStartsOverPastItsLimit) {
  const CString path = WorkPath(L"limit.log");
  MyLog log;
  log.SetMaxLevel(kLogTrace);
  for (const wchar_t* line : {L"一", L"二"}) {
    ASSERT_TRUE(log.Open(path, TRUE, FALSE, FALSE));
    log.Log(kLogTrace, L"%s", line);
  }
  EXPECT_FALSE(MyLog().Open(path, TRUE, FALSE, FALSE));
  log.SetMaxSize(14);
  log.Log(kLogTrace, L"三");
  EXPECT_EQ(ReadWide(path), L"\xFEFF一\r\n二\r\n三\r\n");
  log.Log(kLogTrace, L"四");
  EXPECT_EQ(ReadWide(path), L"\xFEFF四\r\n");
}

TEST(MyLog, TheProgramLogTakesItsLevelFromTheRegistry) {
  OpenProgramLog();
  EXPECT_FALSE(g_log.Log(kLogDebug, L"skipped"));
  LogTrace(L"100%% %s", CString(L"%s"));
  int fields[9] = {};
  wchar_t rest[32] = {};
  ASSERT_EQ(swscanf(ReadProgramLog().Mid(1), L"%4d-%2d-%2d %2d:%2d:%2d:%3d [%d-%d]%31l[^\n]",
                    &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5],
                    &fields[6], &fields[7], &fields[8], rest),
            10);
  EXPECT_EQ(static_cast<DWORD>(fields[8]), GetCurrentThreadId());
  EXPECT_STREQ(rest, L"[trace] 100% %s\r");

  WriteRegistryDword(HKEY_LOCAL_MACHINE, kProductKey, L"ShowClient", 5);
  OpenProgramLog();
  g_log.Log(5, L"shown");
  EXPECT_GT(ReadProgramLog().Find(L"[debug] shown"), 0);
}

constexpr wchar_t kLogFolder[] = L"C:\\ProgramData\\OrvBrannoc6";
constexpr wchar_t kLogFile[] = L"C:\\ProgramData\\OrvBrannoc6\\Marvolt.exe.log";

// The program's log closed and gone, with its folder.
void RemoveProgramLog() {
  g_log.Close();
  DeleteFileW(kLogFile);
  RemoveDirectoryW(kLogFolder);
  ASSERT_EQ(GetFileAttributesW(kLogFolder), INVALID_FILE_ATTRIBUTES);
}

// What the program asks of the system for its log, and what the system answers of it.
struct LogOpening {
  static BOOL WINAPI CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    wchar_t* text = nullptr;
    if (security && ConvertSecurityDescriptorToStringSecurityDescriptorW(
                        security->lpSecurityDescriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                        &text, nullptr)) {
      folderAccess = text;
      LocalFree(text);
    }
    return ScopedImport<decltype(CreateDirectoryW)>::real(path, security);
  }
  static HANDLE WINAPI CreateFile(LPCWSTR path, DWORD access, DWORD share,
                                  LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                  HANDLE pattern) {
    if (path && CString(path).CompareNoCase(kLogFile) == 0) fileFlags = flags;
    return ScopedImport<decltype(CreateFileW)>::real(path, access, share, security, disposition,
                                                     flags, pattern);
  }
  // Answers what Wine cannot make: a link or a mount point, a folder of somebody else's.
  static BOOL WINAPI GetInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* out) {
    const BOOL answered = ScopedImport<decltype(GetFileInformationByHandle)>::real(file, out);
    const bool folder = answered && (out->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (answered && (folder ? linkedFolder : linkedFile))
      out->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return answered;
  }
  static DWORD WINAPI GetSecurity(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION what,
                                  PSID* owner, PSID* group, PACL* dacl, PACL* sacl,
                                  PSECURITY_DESCRIPTOR* descriptor) {
    if (!foreignOwner && !administratorOwner)
      return ScopedImport<decltype(GetSecurityInfo)>::real(object, type, what, owner, group, dacl,
                                                           sacl, descriptor);
    ConvertStringSecurityDescriptorToSecurityDescriptorW(
        foreignOwner ? L"O:WD" : CString(L"O:") + kAdministratorAccount, SDDL_REVISION_1,
        descriptor, nullptr);
    BOOL defaulted = FALSE;
    GetSecurityDescriptorOwner(*descriptor, owner, &defaulted);
    return ERROR_SUCCESS;
  }

  // The administrators' group has one member, an account of this machine, and nobody else.
  static NET_API_STATUS WINAPI GetMembers(LPCWSTR, LPCWSTR, DWORD level, BYTE** out, DWORD,
                                          DWORD* read, DWORD* total, PDWORD_PTR) {
    PSID sid = nullptr;
    if (level != 0 || !ConvertStringSidToSidW(kAdministratorAccount, &sid))
      return ERROR_ACCESS_DENIED;
    const DWORD size = GetLengthSid(sid);
    void* buffer = nullptr;
    NetApiBufferAllocate(sizeof(LOCALGROUP_MEMBERS_INFO_0) + size, &buffer);
    auto* member = static_cast<LOCALGROUP_MEMBERS_INFO_0*>(buffer);
    member->lgrmi0_sid = member + 1;
    CopySid(size, member->lgrmi0_sid, sid);
    LocalFree(sid);
    *out = static_cast<BYTE*>(buffer);
    *read = *total = 1;
    return NERR_Success;
  }

  static constexpr wchar_t kAdministratorAccount[] = L"S-1-5-21-1-2-3-500";
  static inline CString folderAccess;
  static inline DWORD fileFlags = 0;
  static inline bool linkedFolder = false;
  static inline bool linkedFile = false;
  static inline bool foreignOwner = false;
  static inline bool administratorOwner = false;
};

// The log is written by an elevated process in a folder that every user can add to.
TEST(MyLog, TheProgramLogWritesOnlyToAFolderAndAFileOfItsOwn) {
  RemoveProgramLog();
  {
    const ScopedImport folder(&CreateDirectoryW, &LogOpening::CreateDirectory);
    const ScopedImport file(&CreateFileW, &LogOpening::CreateFile);
    OpenProgramLog();
  }
  LogTrace(L"mine");
  EXPECT_GT(ReadProgramLog().Find(L"mine"), 0);
  EXPECT_EQ(LogOpening::folderAccess, L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
  EXPECT_TRUE(LogOpening::fileFlags & FILE_FLAG_OPEN_REPARSE_POINT);

  // A second name of somebody else's file, placed while the log was absent, is not written or
  // emptied.
  const CString victim = WorkPath(L"victim.txt");
  WriteTestFile(victim, "victim");
  g_log.Close();
  ASSERT_TRUE(DeleteFileW(kLogFile));
  ASSERT_TRUE(CreateHardLinkW(kLogFile, victim, nullptr));
  OpenProgramLog();
  LogTrace(L"mine");
  EXPECT_FALSE(MyLog().Open(kLogFile, FALSE, FALSE, FALSE));
  EXPECT_EQ(ReadWholeFile(victim), "victim");
  g_log.Close();
  ASSERT_TRUE(DeleteFileW(kLogFile));

  const std::pair<bool*, const char*> refused[] = {
      {&LogOpening::linkedFolder, "a folder that leads elsewhere"},
      {&LogOpening::linkedFile, "a file that leads elsewhere"},
      {&LogOpening::foreignOwner, "a folder that somebody else made"},
  };
  for (const auto& [answer, what] : refused) {
    *answer = true;
    {
      const ScopedImport information(&GetFileInformationByHandle, &LogOpening::GetInformation);
      const ScopedImport security(&GetSecurityInfo, &LogOpening::GetSecurity);
      OpenProgramLog();
    }
    *answer = false;
    LogTrace(L"mine");
    g_log.Close();
    EXPECT_EQ(ReadProgramLog().Find(L"mine"), -1) << what;
    DeleteFileW(kLogFile);
  }

  // Where objects belong to whoever made them, an installer run by an administrator's account
  // leaves the folder to that account, which is no stranger.
  LogOpening::administratorOwner = true;
  {
    const ScopedImport security(&GetSecurityInfo, &LogOpening::GetSecurity);
    // The headers declare it without its import, so its address is the one the loader bound.
    const ScopedImport members(GetExport<decltype(NetLocalGroupGetMembers)>(
                                   GetModuleHandleW(L"netapi32.dll"), "NetLocalGroupGetMembers"),
                               &LogOpening::GetMembers);
    OpenProgramLog();
  }
  LogOpening::administratorOwner = false;
  LogTrace(L"mine");
  g_log.Close();
  EXPECT_GT(ReadProgramLog().Find(L"mine"), 0);
}

// Holds the thread that resumes another until that one has begun its first wait, so that a
// thread started by a call runs before the rest of that call.
class NewThreadRunsFirst {
 public:
  NewThreadRunsFirst() { s_waiting = m_waiting.get(); }

 private:
  using Resume = ScopedImport<decltype(ResumeThread)>;
  using Wait = ScopedImport<decltype(WaitForSingleObject)>;

  static DWORD WINAPI ResumeAndWait(HANDLE thread) {
    s_thread = GetThreadId(thread);
    const DWORD count = Resume::real(thread);
    EXPECT_EQ(Wait::real(s_waiting, 10000), WAIT_OBJECT_0) << "the thread never waited";
    return count;
  }

  static DWORD WINAPI NoteTheWait(HANDLE object, DWORD timeoutMs) {
    if (GetCurrentThreadId() == s_thread) SetEvent(s_waiting);
    return Wait::real(object, timeoutMs);
  }

  static inline DWORD s_thread = 0;
  static inline HANDLE s_waiting = nullptr;
  const UniqueHandle m_waiting = CreateManualResetEvent();
  const Resume m_resume{&ResumeThread, &ResumeAndWait};
  const Wait m_wait{&WaitForSingleObject, &NoteTheWait};
};

TEST(MyLog, AViewShowsTheLinesAsTextOrInARichEdit) {
  for (const bool rich : {false, true}) {
    // A file of the library's name in the current folder is not what gets loaded.
    const ScopedFile decoy(WorkPath(L"RICHED20.DLL"), "decoy");
    if (rich) LoadRichEditLibrary();
    const Unique<HWND, &DestroyWindow> host(
        CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 400, 99, nullptr, nullptr, nullptr, nullptr));
    MyLog log;
    {
      // The view's thread starts waiting on its stop event before attaching is over.
      const NewThreadRunsFirst order;
      log.AttachView(host.get());
    }
    log.Log(kLogError, L"看得见");
    const CWindow view = rich ? GetWindow(host.get(), GW_CHILD) : host.get();
    ASSERT_TRUE(view.IsWindow());
    EXPECT_TRUE(WaitUntil([&] { return view.GetText().Find(L"看得见") > 0; }));
  }
}

TEST(Records, CarryTheCurrentUserAndSurviveALibraryThatCameLate) {
  {
    const ScopedFile missing(GetDataLogicPath(), std::nullopt);
    LogAction(L"登录", kFailed, L"dropped");
  }
  LogAction(L"查询", kSucceeded, L"");
  LogAction(L"查询", kSucceeded, nullptr);
  SetOtpUser(L"访客");
  LogAction(L"扫描", kFailed, L"'); DROP TABLE actions; --");

  ILogonUser* admin = nullptr;
  ASSERT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
  GetHostSetting()->GetUserByName(L"sysadmin", &admin);
  SetLogonUser(admin);
  LogAction(L"设置", kSucceeded, L"😀");

  const std::vector<ActionRecord> expected = {
      {L"查询", L"成功", L"", L"临时用户", 0},
      {L"扫描", L"失败", L"'); DROP TABLE actions; --", L"访客", -1},
      {L"设置", L"成功", L"😀", L"sysadmin", 31},
  };
  EXPECT_EQ(LogStore().ListActions(), expected);
}

}  // namespace
