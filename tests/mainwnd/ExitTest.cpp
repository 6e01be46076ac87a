// The main window's way out, in the order in which it lets go of what it holds.
#include <functional>

#include "host/FamilyPrograms.h"
#include "host/log/MyLog.h"
#include "sdk/LocalDataMgr.h"
#include "tests/support/Input.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedImport.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using Exit = MainWindowFixture;

// The operation record of an exit goes to the services, which may be what has failed; the
// program's own log must name every end of the window, and an end that came without an exit.
TEST_F(Exit, EveryWayOutIsInTheLog) {
  constexpr wchar_t kEnd[] = L"CMainDlg::OnDestroy(), the main window ends";
  OpenProgramLog();
  const struct {
    const char* way;
    std::function<void()> take;
    bool exited;
  } cases[] = {
      {"a close", [&] { SendMessageW(*m_main, WM_CLOSE, 0, 0); }, true},
      {"the tray's exit", [&] { SendMessageW(*m_main, GetTrayExitMessage(), 0, 0); }, true},
      // Closing that dialog closes the window, and Escape closes it.
      {"Escape in the sign-in dialog over the lock",
       [&] {
         LetIdleTimePass();
         SendMessageW(FindLoginDialog(), WM_KEYDOWN, VK_ESCAPE, 0);
         PumpPendingMessages();
       },
       true},
      {"the window object going first", [&] { m_main.reset(); }, false},
  };
  for (const auto& [way, take, exited] : cases) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int logStart = ReadProgramLog().GetLength();
    take();
    EXPECT_FALSE(m_main && IsWindow(*m_main)) << way;
    const CString log = ReadProgramLog().Mid(logStart);
    EXPECT_GE(log.Find(kEnd), 0) << way;
    EXPECT_EQ(log.Find(L"without an exit") >= 0, !exited) << way;
    TearDown();
  }
}

// The white-list page answers the scan's progress on the data manager's thread, and the pages go
// with the window object once its window is gone. By then the scan must have stopped.
TEST_F(Exit, InMidScanStopsTheDataManagerBeforeThePagesGo) {
  WriteEndlessFile(L"C:\\plant\\endless.bat");
  Open();
  ILocalDataMgr* const dataMgr = m_main->GetLocalDataMgr();
  ASSERT_TRUE(dataMgr);
  ClickElement(*m_main, CProgramWhiteListPage::kScanButton);
  ASSERT_TRUE(WaitUntil([&] { return (dataMgr->GetTaskState() & kTaskWhiteListScan) != 0; }));

  SendMessageW(*m_main, GetTrayExitMessage(), 0, 0);
  ASSERT_FALSE(IsWindow(*m_main));
  EXPECT_EQ(dataMgr->GetTaskState(), kTaskIdle);
}

// A data manager that does nothing, and notes when work starts and when it is stopped or ended.
struct RecordingDataMgr final : ILocalDataMgr {
  void Uninit() override { calls.push_back("Uninit"); }
  int ScanFolderForAppend(ICSScanHandler*, const wchar_t*, int, int) override { return 0; }
  int StartScan(ICSScanHandler*, const wchar_t* const*, int, int, int) override {
    calls.push_back("StartScan");
    return 0;
  }
  void Stop() override { calls.push_back("Stop"); }
  int64_t GetLastScanInfo(wchar_t*, int) override { return 0; }
  int QueryFileCount(const wchar_t*) override { return kNoWhiteList; }
  int CountAppendedItems(int) override { return 0; }
  int CountImportedItems(int) override { return 0; }
  int CountScanExceptions(int) override { return 0; }
  int GetItemCount(BOOL, int, const wchar_t*) override { return 0; }
  int EnumItems(ICSFileHandler*, int, int, const wchar_t*, int) override { return 0; }
  int EnumAppendedItems(ICSFileHandler*, int, int, int) override { return 0; }
  int EnumImportedItems(ICSFileHandler*, int, int, int) override { return 0; }
  int EnumScanExceptions(ICSFileHandler*, int, int, int) override { return 0; }
  void StopScanExceptionEnum(BOOL) override {}
  int AppendFileItem(ICSFileItem*) override { return 1; }
  int AddScanException(const wchar_t*, BOOL) override { return 0; }
  void SetScanExceptionMark(const wchar_t*, int) override {}
  int DeleteMarkedScanExceptions(BOOL) override { return -1; }
  ICSFileItem* CreateFileItem(ICSFileItem*) override { return nullptr; }
  void PrepareAppendEnum(BOOL) override {}
  int CancelScan() override { return 1; }
  int GetScanProgress(int*, int*, int*) override { return 0; }
  int ExportList(ICSScanHandler*, const wchar_t*, BOOL, const wchar_t*) override { return 0; }
  int ImportList(ICSScanHandler*, const wchar_t*) override { return 0; }
  int ApplyList(ICSScanHandler*, DWORD, const wchar_t*) override { return 0; }
  void SetImportedItemMark(const char*, const char*, int) override {}
  void SetItemMark(const wchar_t*, const char*, const char*, int) override {}
  void SetAppendedItemMark(const char*, const char*, int) override {}
  void ResetListState() override {}
  DWORD GetTaskState() override { return kTaskIdle; }
  int AddWhiteListFile(ICSScanHandler*, const wchar_t* const*, int) override { return 0; }
  int CheckScanException(const wchar_t*) override { return 0; }
  BOOL IsHashInWhiteList(const char*) override { return FALSE; }
  void ResetItemMarks(int) override {}
  void ResetImportedItemMarks(int) override {}
  int AddTrustItem(const wchar_t*, BOOL) override { return 0; }
  int DeleteMarkedTrustItems(BOOL) override { return -1; }
  void SetTrustMark(const wchar_t*, int) override {}
  int CheckTrustItem(const wchar_t*) override { return 0; }
  int CountTrustItems(int) override { return 0; }
  int EnumTrustItems(ICSFileHandler*, int, int, int) override { return 0; }
  void StopTrustEnum(BOOL) override {}

  std::vector<std::string> calls;
} g_recordingDataMgr;

ILocalDataMgr* CreateRecordingDataMgr() {
  return &g_recordingDataMgr;
}

// Hands the window the recording data manager in place of the installed one's.
FARPROC WINAPI FindRecordingDataMgr(HMODULE module, const char* name) {
  if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && std::string_view(name) == "CreateLocalDataMgr")
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&CreateRecordingDataMgr));
  return ScopedImport<decltype(GetProcAddress)>::real(module, name);
}

// A page that was inside a message box at the exit may start more work when the box ends, after
// the window is gone; the pages go only with the window object, and the work is stopped first.
TEST_F(Exit, WorkStartedAfterTheWindowIsGoneIsStoppedBeforeThePagesGo) {
  {
    const ScopedImport substitute(&GetProcAddress, &FindRecordingDataMgr);
    Open();
  }
  ILocalDataMgr* const dataMgr = m_main->GetLocalDataMgr();
  ASSERT_EQ(dataMgr, &g_recordingDataMgr);
  SendMessageW(*m_main, GetTrayExitMessage(), 0, 0);
  ASSERT_FALSE(IsWindow(*m_main));

  g_recordingDataMgr.calls.clear();
  const wchar_t* const roots[] = {L"C:\\plant"};
  dataMgr->StartScan(nullptr, roots, 1, 0, 0);
  m_main.reset();
  EXPECT_EQ(g_recordingDataMgr.calls, (std::vector<std::string>{"StartScan", "Stop", "Uninit"}));
}

}  // namespace
