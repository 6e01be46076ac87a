#include <functional>

#include "host/Messages.h"
#include "mainwnd/FCTrayIcon.h"
#include "sdk/HostSetting.h"
#include "standins/localdata/Csv.h"
#include "tests/support/Journey.h"
#include "tests/support/Libraries.h"
#include "tests/support/ListDialog.h"

namespace {

constexpr wchar_t kManagerTitle[] = L"白名单库管理";

void ExpectRows(const ListDialog& dialog, const wchar_t* numbers) {
  EXPECT_TRUE(WaitUntil([&] { return dialog.GetNumbers() == numbers; }))
      << CString(numbers) << ", not " << dialog.GetNumbers();
}

// Returns the row's path.
CString Toggle(const ListDialog& dialog, size_t index) {
  const ShownRow row = dialog.GetRows().at(index);
  dialog.Click(kRowBox, index);
  EXPECT_TRUE(WaitUntil([&] { return dialog.GetRows().at(index).checked != row.checked; }));
  return row.cells.size() > 3 ? row.GetPath() : CString();
}

void Enter(HWND input, const CString& text, const wchar_t* screenshot) {
  TypeInto(input, kInputEdit, text);
  SaveScreenshot(input, screenshot);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(input); }));
}

void Close(HWND dialog) {
  ClickElement(dialog, SC_CLOSE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
}

class LibraryJourney : public testing::Test {
 protected:
  void SignIn(const wchar_t* account = L"sysadmin") {
    main = marvolt.SignIn(account);
    manager = ListDialog(marvolt.WaitForWindow(kManagerTitle));
  }

  void TearDown() override { EXPECT_EQ(marvolt.Exit(), 1); }

  ListDialog Open(int button) { return ListDialog(ClickToOpen(manager, button)); }

  bool AreInOrder(std::initializer_list<HWND> windows) const {
    return ::AreInOrder(marvolt.GetId(), windows);
  }

  void Apply() {
    manager.Click(kApplyButton);
    EXPECT_EQ(AnswerMessageBox(), L"您确定要将当前修改应用到系统白名单库中吗？");
    EXPECT_EQ(AnswerMessageBox(), L"应用成功！");
  }

  void DeleteFirstRow(const ListDialog& dialog) {
    Toggle(dialog, 0);
    dialog.Click(kDeleteButton);
    EXPECT_EQ(AnswerMessageBox(IDYES), L"确定要删除已选中的内容吗？");
    ExpectRows(dialog, L"1-1");
  }

  NewRecords records;
  Marvolt marvolt{L"/OpenWhiteListManage"};
  HWND main = nullptr;
  ListDialog manager;
};

TEST_F(LibraryJourney, PagesSearchesAndRemovesWhatWasUnchecked) {
  FillLibrary(250);
  std::set<CString> expected = ReadLibrary();
  SignIn();
  SaveScreenshot(manager, L"library-empty");
  manager.Click(kShowButton);
  ExpectRows(manager, L"1-100");
  Enter(Open(kSearchButton), L"00012", L"library-search");
  ExpectRows(manager, L"1-11");

  manager.Click(kShowButton);
  ExpectRows(manager, L"1-100");
  expected.erase(Toggle(manager, 1));
  manager.Click(kPage3);
  ExpectRows(manager, L"201-250");
  expected.erase(Toggle(manager, 4));
  SaveScreenshot(manager, L"library");
  Apply();
  EXPECT_EQ(expected.size(), 248u);
  EXPECT_EQ(ReadLibrary(), expected);
  EXPECT_TRUE(records.WaitFor(L"白名单", L"成功", L"白名单应用列表"));

  // A second process opens it again.
  ExpectRows(manager, L"1-100");
  Close(manager);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main); }));
  Forward(L"/OpenWhiteListManage");
  marvolt.WaitForWindow(kManagerTitle);
}

// Brought forward while it has dialogs open, the program keeps them in front of the windows that
// own them: behind the main window, which they disable, nobody could click them.
TEST_F(LibraryJourney, ComingForwardKeepsItsOpenDialogsInFront) {
  SignIn();
  const HWND trace = Open(kTraceButton);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"a second start", [] { Forward(L""); }},
      {"the console's request for the main panel",
       [&] {
         SendMessageTimeoutW(main, UM_OPEN_MAIN_PANEL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr);
       }},
  };
  for (const auto& [way, bringForward] : ways) {
    bringForward();
    EXPECT_TRUE(AreInOrder({trace, manager, main})) << way;
  }
}

// Restored while a message box of the manager is open, the disabled main window comes in front of
// both and takes the activation, where the box's clicks would land on it. It hands them back.
TEST_F(LibraryJourney, RestoredItLeavesADialogsMessageBoxAnswerable) {
  SignIn();
  const HWND icon = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"another program", [&] { ShowWindow(main, SW_RESTORE); }},
      {"the notification area",
       [&] { PostMessageW(icon, UM_TRAYICON_CALLBACK, 0, WM_LBUTTONDOWN); }},
  };
  for (const auto& [way, restore] : ways) {
    const HWND box = ClickToOpen(manager, kApplyButton);
    ShowWindow(main, SW_MINIMIZE);
    restore();
    EXPECT_TRUE(WaitUntil([&] {
      return !IsIconic(main) && GetForegroundWindow() == box && AreInOrder({box, main});
    })) << way;
    EXPECT_EQ(AnswerMessageBox(), L"没有可以应用的项目！") << way;
    EXPECT_TRUE(WaitUntil([&] {
      return IsWindowEnabled(manager) && AreInOrder({manager, main});
    })) << way;
  }
}

// Put away in the notification area while the manager's dialogs stand open on each other, and
// restored from there, the main window keeps the whole chain in front of it, on the screen too:
// there the restored window lay over the chain, and the pointer passing over it brought it in front
// of the chain in the system's order as well, each time a dialog of the chain was answered.
TEST_F(LibraryJourney, RestoredFromTheTrayItKeepsAChainOfDialogsInFront) {
  SignIn();
  const HWND icon = FindWindowExW(HWND_MESSAGE, nullptr, L"uis_tray_icon_notify", nullptr);
  const HWND trust = Open(kTrustButton);
  const HWND input = ClickToOpen(trust, kAddPathButton);
  TypeInto(input, kInputEdit, L"D:\\folder\\");
  PressKey(VK_RETURN);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox()) != nullptr; }));
  ShowWindow(main, SW_MINIMIZE);
  ShowWindow(main, SW_HIDE);
  PostMessageW(icon, UM_TRAYICON_CALLBACK, 0, WM_LBUTTONDOWN);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }));
  HoverElement(box, IDOK);
  EXPECT_TRUE(WaitUntil([&] {
    return GetForegroundWindow() == box && AreInOrder({box, input, trust, manager, main});
  }));
  EXPECT_EQ(AnswerMessageBox(), L"文件不能以 '\\' 结尾！ ");
  EXPECT_TRUE(WaitUntil([&] { return AreInOrder({input, trust, manager, main}); }));
  Close(input);
  Close(trust);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(manager) && AreInOrder({manager, main}); }));
}

// Opened by a second start while a message box stands over the main window, the manager keeps the
// main window disabled when the box closes. The box gave it back as it had found it, and the main
// window then took the clicks meant for the manager, and came in front of it at the next one.
TEST_F(LibraryJourney, AMessageBoxThatWasOpenFirstLeavesTheMainWindowWaiting) {
  SignIn();
  Close(manager);
  ServiceCtl(L"game-mode on");
  ClickElement(main, kUpdateButton);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox()) != nullptr; }));
  Forward(L"/OpenWhiteListManage");
  manager = ListDialog(marvolt.WaitForWindow(kManagerTitle));
  PostMessageW(box, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
  EXPECT_FALSE(IsWindowEnabled(main));
  EXPECT_TRUE(WaitUntil([&] { return AreInOrder({manager, main}); }));

  Close(manager);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main); }));
  ServiceCtl(L"game-mode off");
}

TEST_F(LibraryJourney, WhatIsExportedCanBeImportedAgain) {
  // No file can have a quote in its name, but an imported path can.
  const std::set<CString> paths = {L"D:\\a,b.exe", L"D:\\say \"你好\".exe"};
  std::string csv = localdata::FormatCsvHeader();
  for (const CString& path : paths) {
    csv +=
        FormatCsvRecord(localdata::MakeFileEntry(path, std::string(32, 'a'), std::string(40, 'b')));
  }
  WriteTestFile(WorkPath(L"list.csv"), csv);
  FillLibrary(0);
  SignIn();
  const auto importAndApply = [&](const CString& file) {
    Pick(manager, kImportButton, file);
    EXPECT_EQ(AnswerMessageBox(), L"导入完成，共计2个文件。");
    ExpectRows(manager, L"1-2");
    Apply();
    ExpectRows(manager, L"1-2");
    EXPECT_EQ(ReadLibrary(), paths);
    return ServiceCtl(L"whitelist show");
  };
  const CString before = importAndApply(WorkPath(L"list.csv"));
  SaveScreenshot(manager, L"library-added");

  Pick(manager, kExportButton);
  EXPECT_EQ(AnswerMessageBox(), L"导出完成，共计2个文件。");
  WIN32_FIND_DATAW exported = {};
  FindClose(FindFirstFileW(GetDesktop() + L"\\rudozo_*.csv", &exported));

  Toggle(manager, 0);
  Toggle(manager, 1);
  Apply();
  EXPECT_TRUE(ReadLibrary().empty());
  EXPECT_EQ(importAndApply(CombinePath(GetDesktop(), exported.cFileName)), before);
}

TEST_F(LibraryJourney, KeepsTheFourSubLists) {
  const CString first = GetDesktop() + L"\\组态\\first.bat";
  const CString second = GetDesktop() + L"\\组态\\second.bat";
  WriteTestFile(first, "1");
  WriteTestFile(second, "2");
  FillLibrary(0);
  SignIn();

  const ListDialog append = Open(kAppendButton);
  Pick(append, kAddFileButton, second);
  ExpectRows(append, L"1-1");
  Pick(append, kAddFolderButton);
  EXPECT_EQ(AnswerMessageBox(), L"本次扫描到了 2 个文件");
  ExpectRows(append, L"1-2");
  Toggle(append, 0);
  SaveScreenshot(append, L"library-append");
  Close(append);
  Apply();
  ExpectRows(manager, L"1-1");
  EXPECT_EQ(ReadLibrary(), std::set{first});

  const ListDialog trust = Open(kTrustButton);
  Pick(trust, kAddFileButton, first);
  ExpectRows(trust, L"1-1");
  const HWND path = ClickToOpen(trust, kAddPathButton);
  ClickText(path, L"目录");
  Enter(path, L"\\\\server\\工具\\", L"library-add-path");
  ExpectRows(trust, L"1-2");
  SaveScreenshot(trust, L"library-trust");
  DeleteFirstRow(trust);
  EXPECT_TRUE(records.WaitFor(L"白名单", L"成功", L"可信任列表添加目录：\\\\server\\工具\\"));
  Close(trust);

  const ListDialog trace = Open(kTraceButton);
  Pick(trace, kAddFileButton, first);
  ExpectRows(trace, L"1-1");
  Enter(ClickToOpen(trace, kAddFolderButton), L"0123456789abcdef0123456789ABCDEF",
        L"library-add-md5");
  ExpectRows(trace, L"1-2");
  SaveScreenshot(trace, L"library-trace");
  DeleteFirstRow(trace);
  Close(trace);

  const ListDialog exceptions = Open(kExceptionsButton);
  Pick(exceptions, kAddFileButton, first);
  ExpectRows(exceptions, L"1-1");
  Pick(exceptions, kAddFileButton, second);
  ExpectRows(exceptions, L"1-2");
  DeleteFirstRow(exceptions);
  ServiceCtl(L"whitelist scan " + GetDesktop());
  EXPECT_EQ(ReadLibrary(), std::set{first});
}

TEST_F(LibraryJourney, TheLockTakesQuestionsAndPickersAway) {
  FillLibrary(3);
  const std::function<HWND()> leftOpen[] = {
      [&] {
        manager.Click(kShowButton);
        ExpectRows(manager, L"1-3");
        Toggle(manager, 0);
        return Open(kApplyButton);
      },
      [&] { return Open(kExportButton); },
      [&] {
        const ListDialog trust = Open(kTrustButton);
        return ClickToOpen(trust, kAddFileButton);
      },
  };
  AddAccount(L"keeper", kRoleWhiteList);
  SignIn(L"keeper");
  for (const auto& open : leftOpen) {
    const HWND window = open();
    ServiceCtl(L"user delete keeper");
    const HWND login = marvolt.WaitForWindow(kLoginTitle);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(GetUsableWindows(GetWindowThreadProcessId(main, nullptr)), (std::set{main, login}));

    AddAccount(L"keeper", kRoleWhiteList);
    marvolt.SignIn(L"keeper");
    Forward(L"/OpenWhiteListManage");
    EXPECT_EQ(marvolt.WaitForWindow(kManagerTitle), manager);
  }
  EXPECT_EQ(ReadLibrary().size(), 3u);

  // And so does the exit.
  Open(kImportButton);
}

}  // namespace
