#include "app/CommandLine.h"

#include "app/Run.h"
#include "host/HostSettingHolder.h"
#include "host/loader/Elevate.h"
#include "sdk/Installation.h"
#include "tests/support/Test.h"

namespace {

// Refuses the main window's creation, as a system short of resources would.
LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wParam, LPARAM lParam) {
  wchar_t className[64] = {};
  if (code == HCBT_CREATEWND &&
      GetClassNameW(reinterpret_cast<HWND>(wParam), className, std::size(className)) &&
      CString(className) == kMainWindowClass) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(StartMode, IsTheSameBeforeAndAfterTheElevatedRelaunch) {
  const std::pair<const wchar_t*, StartMode> cases[] = {
      {L"", StartMode::kMainWindow},
      {L"/openabout", StartMode::kAbout},
      {L"/OpenAbout now", StartMode::kMainWindow},
      {L"/OpenOTP", StartMode::kOtp},
      {L"/OpenImportConfig", StartMode::kImportConfig},
      {L"/OpenWhiteListManage", StartMode::kWhiteListManager},
      {L"/OpenSetting", StartMode::kSettings},
      {L"/scantask /hide /TaskId 7", StartMode::kHiddenTask},
      {L"/funname=kelvrin_new /hide /taskid=3", StartMode::kHiddenTask},
      {L"/funname=kelvrin_new /hide /canceltaskid=3", StartMode::kOnlyForward},
      {L"/ScanTask /Cancel /TaskId 7", StartMode::kOnlyForward},
      {L"/UpdateWhiteListCount", StartMode::kOnlyForward},
  };
  for (const auto& [switches, mode] : cases) {
    EXPECT_EQ(ChooseStartMode(switches), mode) << ToUtf8(switches);
    for (const CString program : {L"Marvolt.exe ", L"\"C:\\Program Files\\Marvolt.exe\"  "}) {
      const CString relaunched = CElevate::AddRelaunchMarker(program + switches);
      EXPECT_EQ(ChooseStartMode(relaunched), mode) << relaunched;
    }
  }
  EXPECT_EQ(ChooseStartMode(L" /OpenAbout"), StartMode::kMainWindow);
}

TEST(SharedBlock, NamesNobodyWhenNewAndStopsTheStartWhenItCannotBeMade) {
  {
    const UniqueHandle squatter(CreateMutexW(nullptr, FALSE, RudozoSharedInfo::kName));
    EXPECT_FALSE(OpenRudozoSharedMemory());
  }
  ASSERT_TRUE(OpenRudozoSharedMemory());
  const UniqueHandle block(OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local\\rudozo"));
  const UniqueView view(MapViewOfFile(block.get(), FILE_MAP_READ, 0, 0, 4096));
  ASSERT_TRUE(view);
  EXPECT_EQ(*static_cast<DWORD*>(view.get()), 0xFFFFFFFF);
}

TEST(Run, AMainWindowThatCannotBeMadeEndsWithZero) {
  if (DelegatedToFreshProcess()) return;
  const Unique<HHOOK, &UnhookWindowsHookEx> hook(
      SetWindowsHookExW(WH_CBT, RefuseMainWindow, nullptr, GetCurrentThreadId()));
  ASSERT_TRUE(hook);
  // The console's task needs no sign-in, so the main window is the first window.
  EXPECT_EQ(::Run(L"/ScanTask /Hide", SW_SHOW), 0);
  EXPECT_FALSE(FindWindowW(kMainWindowClass, nullptr));
}
