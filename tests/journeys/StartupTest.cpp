// The installed program, as a first process with nothing to do and as a second one.
#include "sdk/Installation.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Test.h"

namespace {

using Messages = std::vector<MessageRecorder::Message>;

int RunMarvolt(const wchar_t* switches) {
  const int exitCode = ChildProcess(Installed(L"Marvolt.exe"), switches).Wait();
  PumpPendingMessages();
  return exitCode;
}

TEST(Startup, WritesTheBackupDefaultsOnce) {
  const CString path = Installed(L"ZizAvazoz\\ProInfo.dat");
  const ScopedFile absent(path, std::nullopt);
  EXPECT_EQ(RunMarvolt(L"/UpdateWhiteListCount"), 0);
  EXPECT_EQ(ReadWholeFile(path),
            "{\r\n \t\"BackupAndClean\" : 0,\r\n \t\"LogReserve\" : 3,\r\n \t\"logBackupPath\" : "
            R"("C:\\Program Files\\RazIdor\\Host\\Client\\backup\\",)"
            "\r\n \t\"shouldBackupRegularly\" : 1\r\n }");

  WriteTestFile(path, "edited");
  RunMarvolt(L"/UpdateWhiteListCount");
  EXPECT_EQ(ReadWholeFile(path), "edited");
}

TEST(Startup, EndsSilentlyAtAChangedLibraryThatItNeedsAndGoesOnWithoutOthers) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"MarvoltApp.dll", false}, {L"merrowin.dll", false},       {L"OrvBase.dll", false},
      {L"CrashReport.dll", true}, {L"..\\..\\OrvUtil.dll", true},
  };
  const CString defaults = Installed(L"ZizAvazoz\\ProInfo.dat");
  for (const auto& [library, goesOn] : cases) {
    const ScopedFile absent(defaults, std::nullopt);
    const ScopedFile changed(Installed(library), WithChangedByte(Installed(library)));
    EXPECT_EQ(RunMarvolt(L"/UpdateWhiteListCount"), 0);
    EXPECT_EQ(ReadWholeFile(defaults).has_value(), goesOn) << ToUtf8(library);
  }
}

TEST(SecondProcess, ForwardsItsCommandToTheMainWindow) {
  const struct {
    const wchar_t* switches;
    Messages posted;
    bool shown;
  } cases[] = {
      {L"/OpenSetting /OpenMainPanel", {{6024, 0, 0}}, true},
      {L"/OpenWhiteListManage", {{1028, 0, 0}}, true},
      {L"/OpenSetting", {{6025, 0, 0}}, true},
      {L"/ScanTask /Hide /TaskId 7", {{6026, 7, 0}}, false},
      {L"/ScanTask /Hide", {{6026, 0, 0}}, false},
      {L"/ScanTask /Cancel /TaskId 8", {{6028, 8, 0}}, false},
      {L"/funname=kelvrin_new /hide /taskid=4", {{6034, 4, 0}}, false},
      {L"/funname=kelvrin_new /hide /taskid=0", {}, false},
      {L"/funname=kelvrin_new /hide /canceltaskid=5", {{6035, 5, 0}}, false},
      {L"/UpdateWhiteListCount", {{6027, 0, 0}}, true},
      {L"/OPENMAINPANEL", {{6029, 0, 0}}, true},
      {L"/hide", {{6029, 0, 0}}, false},
  };
  const UniqueHandle first(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
  for (const auto& row : cases) {
    SCOPED_TRACE(ToUtf8(row.switches));
    const MessageRecorder window(kMainWindowClass);
    EXPECT_EQ(RunMarvolt(row.switches), 0);
    EXPECT_EQ(window.received, row.posted);
    EXPECT_EQ(IsWindowVisible(window) != FALSE, row.shown);
  }
}

TEST(SecondProcess, RestoresAnOpenStandAloneDialog) {
  const std::tuple<const wchar_t*, const wchar_t*, UINT> cases[] = {
      {L"/OpenAbout", L"关于", 0x7400},
      {L"Marvolt.exe /OpenOTP /elevated", L"动态密码", 0x7403},
      {L"/OpenImportConfig", L"配置文件导入", 0x7404},
  };
  for (const auto& [switches, name, message] : cases) {
    const MessageRecorder dialog(L"Dialog",
                                 CString(L"CorvaneTolvane工业主机安全防护系统——") + name);
    ShowWindow(dialog, SW_MINIMIZE);
    EXPECT_EQ(RunMarvolt(switches), 0);
    EXPECT_EQ(dialog.received, (Messages{{message, 0, 0}}));
    EXPECT_FALSE(IsIconic(dialog));
  }
}

}  // namespace
