// The main window's way out, in the order in which it lets go of what it holds.
#include "host/FamilyPrograms.h"
#include "sdk/LocalDataMgr.h"
#include "tests/support/Input.h"
#include "tests/support/MainWindowFixture.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using Exit = MainWindowFixture;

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

}  // namespace
