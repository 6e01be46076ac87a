#include "tests/journeys/ScanJourney.h"

namespace {

class WorkModeJourney : public ScanJourney {
 protected:
  WorkModeJourney() {
    ServiceCtl(L"whitelist scan C:\\plant");
    ServiceCtl(L"set work-mode 1");
  }
};

TEST_F(WorkModeJourney, IsSetSurvivesARestartAndFollowsAnOutsideChange) {
  {
    Marvolt marvolt;
    const HWND main = marvolt.SignIn();
    ClickElement(main, kProtectSelector);
    EXPECT_TRUE(records.WaitFor(L"设置", L"成功", L"设置防护模式：防护"));
    EXPECT_EQ(marvolt.Exit(), 1);
  }
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  EXPECT_TRUE(WaitForElement(main, kProtectDescription));
  SaveScreenshot(main, L"white-list-protect");

  ServiceCtl(L"set work-mode 0");
  EXPECT_TRUE(records.WaitFor(L"设置", L"成功", L"设置防护模式：告警"));
  EXPECT_TRUE(GetElement(main, kAlarmDescription).exposed);
  EXPECT_FALSE(GetElement(main, kProtectDescription).exposed);
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_F(WorkModeJourney, ARoleWithoutTheRightCanChangeNothing) {
  AddAccount(L"auditor", 0x1F & ~kRoleProtection);
  Marvolt marvolt;
  const HWND main = marvolt.SignIn(L"auditor");
  ASSERT_TRUE(WaitForElement(main, kOffDescription));
  SaveScreenshot(main, L"white-list-no-right");
  for (const int id : {kScanButton, kAlarmSelector, kProtectSelector, kProtectDescription}) {
    ClickAt(main, GetElement(main, id).Center());
  }
  // Input is taken in order, so those clicks are done with once this one has had its effect.
  ClickElement(main, kConfigTab);
  ASSERT_TRUE(WaitForElement(main, kCommandOpenWhiteListManager));
  EXPECT_EQ(marvolt.Exit(), 1);

  for (const ActionRecord& record : records.List()) {
    EXPECT_TRUE(record.action != L"扫描" && record.action != L"设置") << record.detail;
  }
  EXPECT_GE(ServiceCtl(L"settings").Find(L"work-mode\t1"), 0);
}

}  // namespace
