#include "tests/support/Journey.h"

namespace {

constexpr int kIdSearchEdit = 10023;

bool WaitUntilShown(HWND window, const CString& text) {
  return WaitUntil([&] { return ShowsText(window, text); });
}

TEST(LeakLogJourney, AnAttackAppearsByItselfAndStandsInTheLog) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  const NewRecords records;
  ClickElement(main, kAlarmTab);
  ChooseInCombo(main, L"白名单报警", L"漏洞防御报警");
  ASSERT_TRUE(records.WaitFor(L"查询", L"成功", L"漏洞防御报警查询"));

  ServiceCtl(L"sample");
  ASSERT_TRUE(WaitUntilShown(main, L"示例：共享漏洞"));
  ServiceCtl(L"attack 192.168.100.200 445 192.168.100.254 65535 反复的攻击 250");
  ASSERT_TRUE(WaitUntilShown(main, L"250"));
  SaveScreenshot(main, L"leak-alarms");

  ClickElement(main, kLogTab);
  ChooseInCombo(main, L"白名单日志", L"漏洞防御日志");
  ASSERT_TRUE(WaitUntilShown(main, L"反复的攻击"));
  SaveScreenshot(main, L"leak-log");
  TypeInto(main, kIdSearchEdit, L"3389");
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntilShown(main, L"示例：桌面漏洞"));
  EXPECT_FALSE(ShowsText(main, L"反复的攻击"));

  // With the feed at work.
  ClickElement(main, kAlarmTab);
  const ChildProcess attack(Installed(L"servicectl.exe"), L"attack a 1 b 2 最后 20000");
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
