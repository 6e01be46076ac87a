/*
 * Drives the alarm page through the program's real windows, while ServiceCtl plays the services:
 * it adds the alarms and shows what the clicks changed. The first journey acts on alarms of two
 * kinds, then looks for both actions in the user log. The second signs in as an auditor, who can
 * search and page but finds the action buttons disabled.
 */
#include "tests/support/Journey.h"

namespace {

constexpr int kIdSearchEdit = 10023;
constexpr int kIdAddChecked = 10033;
constexpr int kIdAllowChecked = 10034;
constexpr int kIdDetailsText = 10503;
constexpr int kIdDetailsClose = 10504;
constexpr int kIdDetailsIcon = 30015;
constexpr int kIdAddIcon = 30017;
constexpr int kIdReadIcon = 30031;

[[nodiscard]] bool WaitForText(HWND window, const CString& text) {
  return WaitUntil([&] { return ShowsText(window, text); });
}

TEST(AlarmsJourney, AnAlarmAppearsIsActedOnAndTheActionsStandInTheUserLog) {
  const CString program = WorkPath(L"工具.bat");
  WriteTestFile(program, "echo");
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  // Made before the click, so that the query which opening the tab records counts as new.
  const NewRecords records;
  ClickElement(main, kAlarmTab);
  ASSERT_TRUE(records.WaitFor(L"查询", L"成功", L"白名单报警查询"));

  // The raw string keeps its backslashes, which carry the JSON's quotes through the command line
  // inside one quoted argument.
  ServiceCtl(L"record add program-alarm result=防护模式，禁止运行 path=" + program +
             LR"( "detail={\"content\": {\"process_company\": \"示例公司\"}}")");
  ASSERT_TRUE(WaitForText(main, program));

  ClickElement(main, kIdAddIcon);
  EXPECT_EQ(AnswerMessageBox(IDOK), L"确认追加到白名单？");
  const CString added = L"实时报警一键追加白名单文件：" + program;
  ASSERT_TRUE(records.WaitFor(L"白名单", L"成功", added));
  // The record only says that the file was added; the list itself must hold it too. Find gives -1
  // for a text that is absent.
  EXPECT_GE(ServiceCtl(L"whitelist show").Find(program), 0);

  ClickElement(main, kIdDetailsIcon);
  const HWND details = marvolt.WaitForWindow(L"详情");
  EXPECT_GE(GetElement(details, kIdDetailsText).text.Find(L" 公司名称: 示例公司"), 0);
  SaveScreenshot(details, L"alarm-details");
  ClickElement(details, kIdDetailsText);
  // The click brings up an Edit child window. Until it exists the message goes to a null window
  // and gives 0, so the wait goes on.
  EXPECT_TRUE(WaitUntil([&] {
    return SendMessageW(FindWindowExW(details, nullptr, L"Edit", nullptr), EM_GETLINECOUNT, 0, 0) >=
           7;
  }));
  SaveScreenshot(details, L"alarm-details-focused");
  ClickElement(details, kIdDetailsClose);
  // The open dialog disables the main window, which takes no click before it is enabled again.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(main); }));

  ChooseInCombo(main, L"白名单报警", L"外设管控报警");
  ServiceCtl(L"record add device-alarm InstanceId=USB\\7 Result=禁止读取");
  ClickElement(main, kIdReadIcon);
  EXPECT_EQ(AnswerMessageBox(IDYES), L"确认允许外设只读操作？");
  const CString allowed = L"设置外设状态[允许只读]，设备/USB移动存储ID：USB\\7";
  ASSERT_TRUE(records.WaitFor(L"外设管控", L"成功", allowed));
  EXPECT_GE(ServiceCtl(L"devices").Find(L"USB\\7\t2"), 0);

  ClickElement(main, kLogTab);
  ChooseInCombo(main, L"白名单日志", L"用户操作日志");
  ChooseInCombo(main, L"所有用户", L"系统管理员");
  EXPECT_TRUE(WaitForText(main, added) && WaitForText(main, allowed));
  EXPECT_FALSE(ShowsText(main, L"未知角色"));
  SaveScreenshot(main, L"log-user");
  EXPECT_EQ(marvolt.Exit(), 1);
}

TEST(AlarmsJourney, AnAuditorSearchesAndPagesButChangesNothing) {
  AddAccount(L"auditor", 1);
  ServiceCtl(L"record fill program-alarm 250 path=C:\\paged\\{n}.exe result=告警模式，允许运行");
  ServiceCtl(L"sample");
  Marvolt marvolt;
  const HWND main = marvolt.SignIn(L"auditor");
  ClickElement(main, kAlarmTab);

  TypeInto(main, kIdSearchEdit, L"paged");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForText(main, L"C:\\paged\\250.exe"));
  // A row may show the same text as a page number, so only elements from 560 down count, the last
  // match winning.
  const auto footerPage = [&](const wchar_t* page) {
    ElementInfo label;
    for (const ElementInfo& element : GetElements(main)) {
      if (element.text == page && element.rect.top >= 560) label = element;
    }
    return label;
  };
  ClickAt(main, footerPage(L"3").Center());
  // The newest alarm comes first, 100 to a page: page 1 holds 250 to 151, page 2 holds 150 to 51,
  // and page 3 starts with 50 as row 201.
  ASSERT_TRUE(WaitForText(main, L"C:\\paged\\50.exe"));
  EXPECT_TRUE(ShowsText(main, L"201"));
  EXPECT_FALSE(GetElement(main, kIdAddIcon).enabled || GetElement(main, kIdAddChecked).enabled);
  SaveScreenshot(main, L"alarms-paged");

  ChooseInCombo(main, L"白名单报警", L"外设管控报警");
  // Waits for the button to be exposed first, since one whose page has not come yet could pass for
  // disabled.
  ASSERT_TRUE(WaitUntil([&] { return GetElement(main, kIdReadIcon).exposed; }));
  EXPECT_FALSE(GetElement(main, kIdReadIcon).enabled || GetElement(main, kIdAllowChecked).enabled);
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace
