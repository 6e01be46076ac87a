#include "sdk/Installation.h"
#include "tests/journeys/ScanJourney.h"

namespace {

class ScanTask : public ScanJourney {
 protected:
  static CString GetTask() { return ServiceCtl(L"task status").Trim(); }

 private:
  // Keeps the share alive, as the client's services would.
  const UniqueHandle m_hShare{CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 ScanningTaskShare::kSize,
                                                 ScanningTaskShare::kName)};
};

TEST_F(ScanTask, RunsInAProcessOfItsOwnAndClearsTheShare) {
  ServiceCtl(L"task start 7");
  EXPECT_EQ(CountLibrary(), 2);
  EXPECT_EQ(GetTask(), L"0\t0");
  EXPECT_TRUE(records.WaitFor(L"扫描", L"成功", L"扫描结束"));
}

TEST_F(ScanTask, ShowsNoWindowAndStopsOnlyForItsOwnId) {
  MakeScansEndless();
  ChildProcess console(Installed(L"servicectl.exe"), L"task start 7");
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"全盘扫描"));
  const HWND main = FindWindowW(kMainWindowClass, nullptr);
  ASSERT_TRUE(main);

  ServiceCtl(L"task cancel 8");
  EXPECT_EQ(GetTask(), L"7\t1");
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(FindWindowW(WC_DIALOG, kLoginTitle));

  ServiceCtl(L"task cancel 7");
  EXPECT_EQ(console.Wait(), 0);
  EXPECT_EQ(GetTask(), L"7\t0");
  EXPECT_TRUE(records.WaitFor(L"扫描", L"成功", L"取消扫描"));
  EXPECT_FALSE(localdata::Store().HasWhiteList());
}

// The antivirus page gets the task and, having no engine, ends the process that was made for it.
TEST_F(ScanTask, AVirusScanReachesTheAntivirusPageInAProcessOfItsOwn) {
  ChildProcess task(Installed(L"Marvolt.exe"), L"/funname=kelvrin_new /hide /taskid=4");
  EXPECT_EQ(task.Wait(), 1);
}

TEST_F(ScanTask, LeavesASignedInWindowRunning) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  ServiceCtl(L"task start 7");
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"扫描结束"));
  EXPECT_EQ(GetTask(), L"0\t0");
  ClickElement(main, kProtectSelector);
  EXPECT_TRUE(records.WaitFor(L"设置", L"成功", L"设置防护模式：防护"));
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
