#include "app/CommandLine.h"

#include "app/Run.h"
#include "host/HostSettingHolder.h"
#include "host/loader/Elevate.h"
#include "tests/support/Test.h"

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
