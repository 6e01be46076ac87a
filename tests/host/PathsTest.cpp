#include "host/Paths.h"

#include "host/CustomizeCfg.h"
#include "host/log/MyLog.h"
#include "host/system/OSVersionCheck.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"
#include "tests/support/Test.h"

namespace {

void SetAppPath(const wchar_t* program, const CString& folder) {
  WriteRegistryString(HKEY_LOCAL_MACHINE, CString(kAppPathsKey) + program, L"Path", folder);
}

TEST(Paths, AreEmptyUntilTheInstallationIsApprovedAndThenStay) {
  if (DelegatedToFreshProcess()) return;
  const CString installed = Installed(nullptr);
  const ScopeExit restore([&] { SetAppPath(kClientAppPathsEntry, installed); });

  for (const wchar_t* folder : {L"C:\\work", L"C:\\nowhere", L""}) {
    SetAppPath(kClientAppPathsEntry, folder);
    EXPECT_EQ(GetInstallSubPath(L"OrvBase.dll"), L"");
    EXPECT_EQ(ExpandPathVariable(L"%Razidor%\\ipc"), L"");
  }
  EXPECT_EQ(GetDefaultLogoPath(), L"");

  SetAppPath(kClientAppPathsEntry, installed);
  EXPECT_EQ(GetInstallSubPath(nullptr), installed);
  SetAppPath(kClientAppPathsEntry, L"C:\\work");
  EXPECT_EQ(GetInstallSubPath(L"backup\\"), installed + L"\\backup\\");
}

TEST(Paths, ExpandPathVariable) {
  SetEnvironmentVariableW(L"SHARE", L"\\\\server\\share\\");
  const std::pair<const wchar_t*, CString> cases[] = {
      {L" %razidor%\\\\ipc ", Installed(L"ipc")},
      {L"%SHARE%\\file", L"\\\\server\\share\\file"},
      {L" plain\\\\text ", L"plain\\\\text"},
      {L"%UNSET%\\file", L""},
      {L"%SHARE", L""},
      {nullptr, L""},
  };
  for (const auto& [text, expanded] : cases) {
    EXPECT_EQ(ExpandPathVariable(text), expanded);
  }
}

TEST(Paths, SiblingProgramsNeedTheirApprovedFile) {
  WriteTestFile(WorkPath(L"OrvEntShield.exe"), "unlisted");
  for (const wchar_t* program : {L"OrvEntShield.exe", L"Orvsectx.exe", L"Sormel.exe"}) {
    SetAppPath(program, L"C:\\work");
  }
  EXPECT_EQ(GetShieldSubPath(L"x"), L"");
  EXPECT_EQ(GetSectxSubPath(L"x"), L"C:\\work\\x");
  EXPECT_EQ(GetAvDirWithoutService(), L"C:\\work\\");
  EXPECT_EQ(GetAvDirWithService(), L"");
}

TEST(OsClass, FollowsPlatformVersionAndProductType) {
  constexpr BYTE kServer = VER_NT_SERVER, kDesk = VER_NT_WORKSTATION;
  const struct {
    DWORD platform, major, minor, build;
    BYTE product;
    int expected;
  } cases[] = {
      {0, 3, 1, 0, 0, 1},           {1, 4, 10, 0, 0, 2},           {1, 4, 90, 0, 0, 3},
      {2, 4, 0, 0, kDesk, 4},       {2, 5, 1, 0, kDesk, 6},        {2, 5, 2, 0, kServer, 8},
      {2, 6, 1, 0, kDesk, 9},       {2, 6, 1, 0, kServer, 13},     {2, 6, 4, 0, kDesk, 0},
      {2, 10, 0, 14393, kDesk, 18}, {2, 10, 0, 14393, kServer, 0}, {2, 10, 0, 17134, kDesk, 0},
  };
  for (const auto& row : cases) {
    const OSVERSIONINFOEXW version{0, row.major, row.minor,   row.build, row.platform, {}, 0,
                                   0, 0,         row.product, 0};
    EXPECT_EQ(COSVersionCheck(version).Classify(), row.expected) << row.major << "." << row.minor;
  }
}

TEST(OsClass, OnlyModulesSetToOneAreVisibleAndOldServersHideSome) {
  OpenProgramLog();
  const ScopedFile config(GetModuleConfigPath(), "[module_state]\nnetwork_audit=1\non=1\ntwo=2\n");
  EXPECT_TRUE(IsModuleVisible(L"network_audit"));
  EXPECT_FALSE(IsModuleVisible(L"two"));
  EXPECT_FALSE(IsModuleVisible(L"absent"));
  EXPECT_TRUE(IsModuleVisible(L"on", kOsServer2003));
  EXPECT_FALSE(IsModuleVisible(L"Network_Audit", kOsServer2003));
  EXPECT_GT(ReadProgramLog().Find(L"the module Network_Audit has been hiding"), 0);
}

}  // namespace
