// The block through which the client's processes follow the console's scan, as the main window
// holds it: what it refuses while such a scan runs, and what it does when a holder died.
#include "host/log/MyLog.h"
#include "platform/window/Thread.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "ui/LiveRequests.h"
#include "ui/engine/Resources.h"

namespace {

class ScanTaskShare : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() { OpenProgramLog(); }

  // The block as another process of the client sees it.
  ScanningTaskShare& MapShare() {
    m_hMapping.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        ScanningTaskShare::kSize, ScanningTaskShare::kName));
    m_view.reset(MapViewOfFile(m_hMapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    EXPECT_TRUE(m_view);
    return *static_cast<ScanningTaskShare*>(m_view.get());
  }

  // Ends a thread that holds the mutex, as a process would that dies in the middle of an update.
  static void AbandonTheMutex() {
    const UniqueHandle thread = StartThread([] {
      const UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, ScanningTaskShare::kMutexName));
      WaitForSingleObject(mutex.get(), INFINITE);
    });
    ASSERT_EQ(WaitForSingleObject(thread.get(), kPatienceMs), WAIT_OBJECT_0);
  }

  void AddProgram() const {
    SendMessageW(*m_main, UM_ADD_TO_WHITELIST, 0, LiveRequests<CString>::Add(m_program));
  }

  const CString m_program = Installed(L"Marvolt.exe");
  UniqueHandle m_hMapping;
  UniqueView m_view;
};

TEST_F(ScanTaskShare, AConsoleScanRefusesAnAppendAndADeadHolderEndsTheTask) {
  Open();
  ScanningTaskShare& share = MapShare();
  ScriptedMessageBoxes boxes;
  share = {7, ScanningTaskShare::kRunning};
  AddProgram();
  EXPECT_EQ(boxes.Take(), std::vector{GetResourceString(L"IDS_SERVER_SCANNING_TIP")});
  EXPECT_TRUE(m_records.List().empty());

  AbandonTheMutex();
  ASSERT_TRUE(m_main->LockSharedFileMap());
  EXPECT_EQ(share.taskId, 0U);
  EXPECT_EQ(share.status, 0U);
  m_main->UnlockSharedFileMap();
  AddProgram();
  EXPECT_TRUE(boxes.Take().empty());
  EXPECT_EQ(m_records.List().size(), 1U);
}

// Another kind of object under the block's name keeps the window from making it.
TEST_F(ScanTaskShare, WithoutItsBlockTheWindowActsAsIfNoConsoleScanRan) {
  const UniqueHandle squatter(CreateEventW(nullptr, TRUE, FALSE, ScanningTaskShare::kName));
  ASSERT_TRUE(squatter);
  const int logStart = ReadProgramLog().GetLength();
  Open();
  ScriptedMessageBoxes boxes;
  EXPECT_FALSE(m_main->GetScanningInfo());
  EXPECT_FALSE(m_main->LockSharedFileMap());
  EXPECT_FALSE(m_main->WarnIfServerScanning());
  AddProgram();
  EXPECT_TRUE(boxes.Take().empty());
  EXPECT_EQ(m_records.List().size(), 1U);

  g_log.Flush();
  const CString log = ReadProgramLog().Mid(logStart);
  EXPECT_GE(log.Find(L"CMainDlg::InitSharedInfo() CreateFileMapping failed"), 0) << log;
  EXPECT_GE(log.Find(L"CProgramWhiteListPage::LockSharedFileMap() parameter error, "
                     L"m_hLockShareFileMap=NULL...."),
            0)
      << log;
}

}  // namespace
