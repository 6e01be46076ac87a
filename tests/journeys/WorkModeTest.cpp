/*
 * Checks that a work mode chosen in the window is stored, is read again by a new start and follows
 * the console, and that an account without the protection right can't change it. The fixture first
 * makes a white list and sets mode 1.
 */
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
  // The change comes from another process; waiting for its record lets the descriptions below be
  // read without a wait.
  EXPECT_TRUE(records.WaitFor(L"设置", L"成功", L"设置防护模式：告警"));
  EXPECT_TRUE(GetElement(main, kAlarmDescription).exposed);
  EXPECT_FALSE(GetElement(main, kProtectDescription).exposed);
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST_F(WorkModeJourney, ARoleWithoutTheRightCanChangeNothing) {
  // Sets the five lowest role bits except the one for protection.
  AddAccount(L"auditor", 0x1F & ~kRoleProtection);
  Marvolt marvolt;
  const HWND main = marvolt.SignIn(L"auditor");
  ASSERT_TRUE(WaitForElement(main, kOffDescription));
  SaveScreenshot(main, L"white-list-no-right");
  ExpectTheClicksRefused(marvolt, main, records);
}

}  // namespace
