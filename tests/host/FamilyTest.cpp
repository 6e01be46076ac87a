#include "host/Paths.h"
#include "host/family/FamilyExports.h"
#include "host/family/MonitorSettings.h"
#include "host/family/Product.h"
#include "host/family/TrayMgr.h"
#include "host/loader/TrustedLoader.h"
#include "host/system/SystemTools.h"
#include "platform/window/ComObject.h"
#include "platform/window/Registry.h"
#include "sdk/FamilyLibraries.h"
#include "standins/trust/Manifest.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

TEST(FamilyExports, AnswerTheirDefaultsForWhatALibraryLacks) {
  EXPECT_EQ(ExportForwarder1(1, 2, 3, 4), -6);
  ASSERT_TRUE(LoadOrvUtilOnce(Installed(L"..\\..\\OrvUtil.dll")));
  EXPECT_EQ(ExportForwarder5B(1), 0);
  const ExportForwarder fallsBack{LibraryOf<COrvUtilExportFuncs>, 99, -1, kUtilRunElevatedEx};
  EXPECT_EQ(fallsBack(L"a.exe", L"", 0, 0, nullptr), 0);
  EXPECT_EQ(COrvUtilExportFuncs::Instance().IsStateFlagClear(nullptr), E_FAIL);
}

struct Kinds : CComObjectRoot, IOrvBaseObject {
  BEGIN_COM_MAP(Kinds)
    COM_INTERFACE_ENTRY(IUnknown)
  END_COM_MAP()
  STDMETHODIMP_(BOOL) Open(const wchar_t*, DWORD) override { return opens; }
  STDMETHODIMP GetItem(int, DWORD* value) override {
    *value = bits;
    return S_OK;
  }
  BOOL opens = TRUE;
  DWORD bits = 0;
};

TEST(FamilyExports, AKindIsReadFromTheFieldsAndItsObjectAlwaysReleased) {
  const std::tuple<BOOL, DWORD, int> cases[] = {{TRUE, 0x32300, 1},  {TRUE, 0x3000, 1},
                                                {TRUE, 0x30300, 4},  {TRUE, 0x300, 3},
                                                {TRUE, 0x21200, -1}, {FALSE, 0x3000, -1}};
  for (const auto& [opens, bits, expected] : cases) {
    const auto object = CComObject<Kinds>::Create();
    object->opens = opens;
    object->bits = bits;
    int kind = 0;
    object->AddRef();
    EXPECT_EQ(TakeKind(object, L"x", &kind), expected > 0);
    EXPECT_EQ(kind, expected);
    object->AddRef();
    EXPECT_EQ(object->Release(), 1U);
  }
}

TEST(MonitorSettings, DiskProtectionSetsSwitchAutostartAndPolicyAndTellsTheTray) {
  constexpr wchar_t kPolicies[] =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
  const auto policy = [&] {
    return ReadRegistryDword(HKEY_CURRENT_USER, kPolicies, L"NoDriveTypeAutoRun");
  };
  WriteRegistryDword(HKEY_CURRENT_USER, kPolicies, L"NoDriveTypeAutoRun", 0x91);
  const MessageRecorder tray(kTrayWindowClass);
  EXPECT_FALSE(IsUDiskAccessOff());

  SetUDiskProtection(TRUE);
  EXPECT_TRUE(IsTrayAutoStartSet());
  EXPECT_EQ(policy(), 0xF5U);
  SetUDiskProtection(FALSE);
  EXPECT_TRUE(IsUDiskAccessOff());
  EXPECT_EQ(policy(), 0x91U);
  PumpPendingMessages();
  EXPECT_EQ(tray.received, (std::vector<MessageRecorder::Message>{{1046, 130, TRAY_SENDER_TAG},
                                                                  {1046, 132, TRAY_SENDER_TAG}}));

  EXPECT_TRUE(SetTrayAutoStart(FALSE));
  EXPECT_FALSE(IsTrayAutoStartSet());
  EXPECT_TRUE(IsAutorunDisabled());
  WriteRegistryString(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\OrvDisabled",
                      L"RazIdortray", L"rem c:\\WORK\\sertis\\OrvTray.exe /start");
  EXPECT_TRUE(IsTrayAutoStartParked());
}

struct Started {
  CString program;
  CString commandLine;
  CString library;  // Tried for writing as the program starts, after some other file's check.
  bool libraryChangeable = false;
} g_started;

BOOL WINAPI NoteStarted(LPCWSTR program, LPWSTR commandLine, LPSECURITY_ATTRIBUTES process,
                        LPSECURITY_ATTRIBUTES thread, BOOL inherit, DWORD flags, LPVOID environment,
                        LPCWSTR folder, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION started) {
  g_started.program = program;
  g_started.commandLine = commandLine;
  if (!g_started.library.IsEmpty()) {
    IsFileApproved(GetHostExePath());
    g_started.libraryChangeable =
        OpenFileHandle(g_started.library, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING) != nullptr;
  }
  return ScopedImport<decltype(CreateProcessW)>::real(
      program, commandLine, process, thread, inherit, flags, environment, folder, startup, started);
}

TEST(MonitorSettings, OnlyAnApprovedExtensionIsRegisteredBySystemsOwnProgram) {
  EXPECT_EQ(MakeRegistrationCommandLine(L"C:\\s\\regsvr32.exe", L"C:\\a b\\x.dll", FALSE),
            L"\"C:\\s\\regsvr32.exe\" /s /u \"C:\\a b\\x.dll\"");
  const CString library = WorkPath(L"sertis\\sertis.dll");
  WriteTestFile(library, "unlisted");
  const ScopedImport start(&CreateProcessW, &NoteStarted);
  EXPECT_FALSE(SetBrowserExtensionRegistered(TRUE));
  EXPECT_EQ(g_started.program, L"");

  const CString manifest = Installed(kManifestName);
  const CString listed = WorkPath(L"listed.sha256");
  ASSERT_TRUE(WriteManifest(listed, GetParentPath(library)));
  const ScopedFile approved(manifest,
                            ReadWholeFile(manifest).value() + ReadWholeFile(listed).value());
  // Nobody changes the library that the check approved while the registration runs its code.
  g_started.library = library;
  EXPECT_TRUE(SetBrowserExtensionRegistered(TRUE));
  g_started.library.Empty();
  EXPECT_FALSE(g_started.libraryChangeable);
  wchar_t system[MAX_PATH] = {};
  ASSERT_TRUE(GetSystemDirectoryW(system, MAX_PATH));
  const CString program = CombinePath(system, L"regsvr32.exe");
  EXPECT_EQ(g_started.program.CompareNoCase(program), 0) << ToUtf8(g_started.program);
  EXPECT_EQ(g_started.commandLine, L"\"" + program + L"\" /s \"" + library + L"\"");
}

TEST(TrayMgr, LooksTwiceAndStopsAfterAMinute) {
  CTrayMgr watcher;
  watcher.StartWatch();
  for (int tick = 0; tick < 60; ++tick) {
    EXPECT_TRUE(watcher.IsWatching());
    watcher.OnTimeMgrTimer();
  }
  EXPECT_FALSE(watcher.IsWatching());
  EXPECT_EQ(watcher.GetMissesForTesting(), 2);
}

TEST(DeleteSkinFolder, TakesOnePlainNameOnly) {
  const CString themes = Installed(L"Config\\newui\\themes");
  WriteTestFile(themes + L"\\custom\\a.xml", "");
  WriteTestFile(themes + L"\\red\\a.xml", "");
  for (const wchar_t* name :
       {L"", L".", L"..", L"CUSTOM", L"custom.", L"custom ", L"red\\..\\custom", L"red/..", L"*"}) {
    EXPECT_FALSE(DeleteSkinFolder(name)) << ToUtf8(name);
  }
  EXPECT_TRUE(DeleteSkinFolder(L"red"));
  EXPECT_FALSE(FileExists(themes + L"\\red"));
  EXPECT_TRUE(FileExists(themes + L"\\custom\\a.xml"));
}

TEST(Product, CommandLinesAreTakenApart) {
  EXPECT_EQ(BuildForwardCommandLine(L"\"C:\\a b.exe\" /x \"y z\""), L"/x y z");
  EXPECT_EQ(GetFunNameFromCommandLine(L"a.exe \"/FunName=About \" /x"), L"about");
  EXPECT_FALSE(LaunchLeakRepair(L"a.exe /funname=varnuth"));
}

}  // namespace
