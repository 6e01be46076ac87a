#include "host/Paths.h"
#include "sdk/HostSetting.h"
#include "tests/support/Libraries.h"
#include "tests/whitelist/LibraryFixture.h"

namespace {

constexpr wchar_t kApplyQuestion[] = L"您确定要将当前修改应用到系统白名单库中吗？";

class LibraryManager : public LibraryFixture {
 protected:
  // The bar is away, and the footer takes clicks again.
  void ExpectIdle() {
    EXPECT_FALSE(IsProgressShown(manager));
    Click(manager, kPage2);
    EXPECT_EQ(manager.GetNumbers(), L"101-200");
    Click(manager, kPage1);
  }

  void Search(const wchar_t* text, std::initializer_list<int> fieldsOff = {}) {
    const ListDialog search = OpenDialog(kSearchButton, L"");
    TypeInto(search, kInputEdit, text);
    for (const int field : fieldsOff)
      Click(search, field);
    EXPECT_EQ(search[kInputOk].enabled, fieldsOff.size() < 3);
    SendMessageW(search, WM_KEYDOWN, VK_RETURN, 0);
    Settle();
  }

  // Starts a task that waits at its beginning.
  void StartHeld(int button) {
    WriteTestFile(WorkPath(L"list.csv"), "not a list");
    dataMgr->holdsTasks = true;
    Pick(manager, button, WorkPath(button == kImportButton ? L"list.csv" : L""));
    ASSERT_NE(dataMgr->GetTaskState(), kTaskIdle);
    boxes->Take();
  }

  void Release() {
    dataMgr->holdsTasks = false;
    Settle();
  }
};

TEST_F(LibraryManager, SearchesInTheChosenFields) {
  ShowLibrary(250);
  Click(manager, kPage3);
  EXPECT_EQ(manager.GetNumbers(), L"201-250");

  Search(L" 00012 ");
  EXPECT_EQ(manager.GetNumbers(), L"1-11");
  Search(L"工控", {kFullPathBox});
  EXPECT_EQ(manager.GetNumbers(), L"");
  Search(L"exe", {kFileNameBox, kExtensionBox, kFullPathBox});
  EXPECT_EQ(manager.GetNumbers(), L"");
  Search(L"工控", {kFileNameBox, kExtensionBox});
  Click(manager, kPage3);
  EXPECT_EQ(manager.GetNumbers(), L"201-250");
}

TEST_F(LibraryManager, ChangesNeedTheRightOrAOneTimePassword) {
  AddAccount(L"viewer", ~kRoleWhiteList & 0xFF);
  AddAccount(L"keeper", kRoleWhiteList);
  ShowLibrary(3);
  const std::pair<const wchar_t*, bool> users[] = {
      {L"viewer", false}, {L"keeper", true}, {nullptr, true}};
  for (size_t row = 0; const auto& [account, allowed] : users) {
    Lock();
    SignIn(account);
    Open();
    for (const auto button : {kImportButton, kExportButton, kAppendButton, kApplyButton,
                              kExceptionsButton, kTrustButton, kTraceButton}) {
      EXPECT_EQ(manager[button].enabled, allowed) << button;
    }
    manager.Click(kTrustBox, row);
    EXPECT_EQ(manager.GetRows()[row].trusted, allowed);
    Click(manager, kShowButton);
    EXPECT_EQ(manager.GetRows()[row++].trusted, allowed) << "as stored";
  }
}

TEST_F(LibraryManager, ExplainsWhatThereIsNothingToDoFor) {
  FillLibrary(100);
  Open();
  Click(manager, kExportButton);
  Click(manager, kApplyButton);
  Click(manager, kShowButton);
  Click(manager, kApplyButton);
  Click(manager, kCheckAllBox);
  Click(manager, kExportButton);
  EXPECT_EQ(boxes->Take(), (Texts{L"请选择需要导出的内容！", L"没有可以应用的项目！",
                                  L"没有可以应用的项目！", L"请选择需要导出的内容！"}));
}

TEST_F(LibraryManager, AnApplyThatIsRefusedOrFailsSaysSoAndCanBeTriedAgain) {
  ShowLibrary(250);
  Click(manager, kCheckAllBox);
  Click(manager, kRowBox);
  const CString kept = manager.GetRows()[0].GetPath();

  for (bool* fault : {&dataMgr->refusesTasks, &dataMgr->failsToApply}) {
    *fault = true;
    Click(manager, kApplyButton);
    *fault = false;
    EXPECT_EQ(boxes->Take(), (Texts{kApplyQuestion, L"应用失败！"}));
    EXPECT_EQ(TakeRecords(), Texts{L"失败 白名单应用列表"});
    EXPECT_EQ(manager.GetNumbers(), L"1-100");
    ExpectIdle();
  }
  Click(manager, kApplyButton);
  EXPECT_EQ(boxes->Take(), (Texts{kApplyQuestion, L"应用成功！"}));
  EXPECT_EQ(TakeRecords(), Texts{L"成功 白名单应用列表"});
  EXPECT_EQ(ReadLibrary(), std::set{kept});
}

TEST_F(LibraryManager, AnImportThatIsRefusedOrFailsIsRecordedAndLeavesNothingToApply) {
  ShowLibrary(250);
  Pick(manager, kImportButton, WorkPath(L"missing.csv"));
  EXPECT_EQ(boxes->Take(), Texts{L"白名单导入失败！（文件不存在）"});
  EXPECT_EQ(TakeRecords(), Texts{L"错误 白名单导入失败！（文件不存在）"});
  ExpectIdle();

  StartHeld(kImportButton);
  EXPECT_TRUE(IsProgressShown(manager));
  Release();
  EXPECT_FALSE(IsProgressShown(manager));
  EXPECT_EQ(TakeRecords(), Texts{L"失败 白名单导入列表失败"});
  Click(manager, kApplyButton);
  Click(manager, kExportButton);
  EXPECT_EQ(boxes->Take(), (Texts{L"导入失败，文件格式错误。", L"没有可以应用的项目！",
                                  L"现在是导入模式，请先显示白名单列表再导出！"}));
}

TEST_F(LibraryManager, WhileATaskRunsItShowsProgressAndRefusesTheRest) {
  ShowLibrary(250);
  StartHeld(kExportButton);
  for (const auto& [percent, position] : {std::pair{1, 7}, {50, 389}, {100, 778}}) {
    // Two reports, before the window has heard of the first.
    dataMgr->taskHandler->OnScanProgress(0, 0, percent);
    dataMgr->taskHandler->OnScanProgress(0, 0, percent);
    Settle();
    EXPECT_EQ(GetProgress(manager)->GetPosForTesting(), position);
  }

  for (const int id : {kShowButton, kTrustButton, kRowBox, kTrustBox})
    Click(manager, id);
  SendMessageW(manager, WM_CLOSE, 0, 0);
  EXPECT_EQ(boxes->Take(), Texts(5, L"正在导出，请等待！"));

  Release();
  EXPECT_EQ(boxes->Take(), Texts{L"导出完成，共计250个文件。"});
  EXPECT_TRUE(manager.GetRows().at(0).checked) << "the refused click is taken back";
  ExpectIdle();
}

TEST_F(LibraryManager, TheLockHidesItWhateverRunsAndTheEndIsRecordedInSilence) {
  ShowLibrary(250);
  Click(manager, kRowBox);
  const std::pair<int, const wchar_t*> tasks[] = {
      {kExportButton, L"成功 白名单导出列表导出249个文件"},
      {kApplyButton, L"成功 白名单应用列表"},
      {kImportButton, L"失败 白名单导入列表失败"}};
  for (const auto& [button, record] : tasks) {
    StartHeld(button);
    Lock();
    EXPECT_EQ(GetUsableWindows(), std::set{GetHwnd()});
    Release();
    EXPECT_EQ(boxes->Take(), Texts{});
    EXPECT_EQ(TakeRecords(), Texts{record});
    Open();
  }
  EXPECT_EQ(ReadLibrary().size(), 249u);
}

TEST_F(LibraryManager, AnAnswerThatComesAfterTheLockDoesNotCount) {
  ShowLibrary(3);
  Click(manager, kRowBox);
  boxes->whileOpen = [&] { Lock(); };
  Click(manager, kApplyButton);
  EXPECT_EQ(boxes->Take(), Texts{kApplyQuestion});
  EXPECT_EQ(ReadLibrary().size(), 3u);
}

// The buttons are enabled when the window is bound or brought back. Each click, and the answer of
// each box or picker on its way, asks again whether whoever is signed in by then may change it.
TEST_F(LibraryManager, NothingChangesForAUserWhoHasLostTheRightWhileItWasOpen) {
  AddAccount(L"旁观者", ~kRoleWhiteList & 0xFF);
  CreateDirectoryW(WorkPath(L"tools"), nullptr);
  ShowLibrary(3);
  Click(manager, kRowBox);
  const ListDialog exceptions = OpenDialog(kExceptionsButton, L"扫描例外");
  TakeRecords();

  SignIn(L"旁观者");
  Pick(exceptions, kAddFolderButton, WorkPath(L"tools"));
  SendMessageW(exceptions, WM_CLOSE, 0, 0);
  for (const int button : {kImportButton, kExportButton, kAppendButton, kApplyButton,
                           kExceptionsButton, kTrustButton, kTraceButton}) {
    Click(manager, button);
    EXPECT_EQ(GetUsableWindows(), std::set<HWND>{manager}) << button;
  }
  manager.Click(kTrustBox, 1);
  Settle();
  EXPECT_FALSE(manager.GetRows().at(1).trusted);
  Click(manager, kShowButton);  // Looking needs only the sign-in.
  EXPECT_EQ(TakeRecords(), Texts{L"成功 白名单显示列表"});

  SignIn(L"sysadmin");
  Click(manager, kRowBox);
  boxes->whileOpen = [&] { SignIn(L"旁观者"); };
  Click(manager, kApplyButton);
  EXPECT_EQ(boxes->Take(), Texts{kApplyQuestion});
  EXPECT_EQ(ReadLibrary().size(), 3u);
  EXPECT_EQ(TakeRecords(), Texts{});
}

TEST_F(LibraryManager, AnApplyRightAfterAClickOnABoxTakesThatBoxIntoAccount) {
  ShowLibrary(10);
  std::set<CString> kept = ReadLibrary();
  kept.erase(manager.GetRows()[0].GetPath());
  ClickWhileBusy(manager, {kRowBox, kApplyButton});
  EXPECT_EQ(boxes->Take(), (Texts{kApplyQuestion, L"应用成功！"}));
  EXPECT_EQ(ReadLibrary(), kept);
}

// The button hears of the box first, and a running task refuses that with a message box, under
// which the lock or the exit may come and the task end. The button must not act after that.
TEST_F(LibraryManager, AButtonOpensNothingOnceTheLockOrTheExitCameUnderTheRefusalOfAnEarlierBox) {
  for (const UINT end : {UINT{WM_CLOSE}, UM_CLOSE_CHILD}) {
    SCOPED_TRACE(end);
    ShowLibrary(10);
    StartHeld(kExportButton);
    boxes->whileOpen = [&] {
      SendMessageW(manager, end, 0, CLOSE_FOR_LOCK);
      if (end == UM_CLOSE_CHILD) dataMgr->Stop();
      Release();
    };
    ClickWhileBusy(manager, {kRowBox, kTrustButton});
    EXPECT_EQ(boxes->Take(), Texts{L"正在导出，请等待！"});
    EXPECT_EQ(GetUsableWindows(), std::set{GetHwnd()});
  }
}

TEST_F(LibraryManager, TheLockDoesNotWidenWhatAnApplyRemoves) {
  ShowLibrary(250);
  Search(L"000\\", {kFullPathBox});  // Every path has that, and no name.
  Click(manager, kCheckAllBox);
  Lock();
  Open();
  Click(manager, kApplyButton);
  EXPECT_EQ(boxes->Take(), Texts{L"没有可以应用的项目！"});
}

// Any program can post the reports of the boxes. One that unchecked every row would have the next
// apply take them all out of the library.
TEST_F(LibraryManager, ABoxReportThatTheListDidNotSendMarksNothing) {
  ShowLibrary(3);
  const std::set<CString> library = ReadLibrary();
  for (const LPARAM row : {LPARAM{0}, LPARAM{1}, LPARAM{0x41414141}}) {
    PostMessageW(manager, UM_LIST_CHECK_CHANGED, 0, row);
  }
  Settle();
  Click(manager, kApplyButton);
  EXPECT_EQ(boxes->Take(), Texts{L"没有可以应用的项目！"});
  EXPECT_EQ(ReadLibrary(), library);
}

TEST_F(LibraryManager, TheExitEndsEveryTaskWithTheLibraryUntouched) {
  for (const int button : {kExportButton, kApplyButton, kImportButton}) {
    ShowLibrary(150);
    Click(manager, kCheckAllBox);
    Click(manager, kRowBox);
    StartHeld(button);
    SendMessageW(manager, UM_CLOSE_CHILD, 0, 0);
    EXPECT_FALSE(IsWindow(manager));
    dataMgr->Stop();
    Release();
    EXPECT_EQ(ReadLibrary().size(), 150u);
    EXPECT_EQ(TakeRecords(), Texts{});
  }
}

TEST_F(LibraryManager, NoDialogOutlastsTheLockOrTheExit) {
  WriteTestFile(WorkPath(L"tools\\a.bat"), "echo");
  const std::function<void()> openers[] = {
      [&] { OpenDialog(kSearchButton, L""); },
      [&] { OpenDialog(kExceptionsButton, L"扫描例外"); },
      [&] { Click(OpenDialog(kTrustButton, L"信任列表"), kAddPathButton); },
      [&] { Click(OpenDialog(kTraceButton, L"安装追踪"), kAddFolderButton); },
      [&] {
        dataMgr->holdsPages = true;
        const ListDialog filling = OpenDialog(kTrustButton, L"信任列表");
        SendMessageW(filling, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(filling)) << "the user has to wait for the page";
      },
      [&] {
        const ListDialog append = OpenDialog(kAppendButton, L"追加文件");
        dataMgr->holdsTasks = true;
        Pick(append, kAddFolderButton, WorkPath(L"tools"));
      },
  };
  boxes->agree = false;
  for (const auto& open : openers) {
    for (const UINT message : {UINT{WM_CLOSE}, UM_CLOSE_CHILD}) {
      SCOPED_TRACE(testing::Message() << &open - openers << " " << message);
      Open();
      open();
      SendMessageW(manager, message, 0, CLOSE_FOR_LOCK);
      EXPECT_EQ(GetUsableWindows(), std::set{GetHwnd()});
      EXPECT_EQ(IsWindow(manager), message == WM_CLOSE);
      EXPECT_EQ(dataMgr->GetTaskState(), kTaskIdle);
      dataMgr->holdsPages = false;
      Release();
    }
  }
}

TEST_F(LibraryManager, DoesWithoutWhatItsLayoutsLack) {
  const auto without = [](const wchar_t* layout, const char* id) {
    std::string xml = *ReadWholeFile(GetDialogLayoutPath(layout));
    return ScopedFile(GetDialogLayoutPath(layout), xml.replace(xml.find(id), 5, "99999"));
  };
  {
    const ScopedFile noBar = without(L"WhiteListLibManageDlg.xml", "10061");
    const ScopedFile noList = without(L"OpDirectoryFileDlg.xml", "10604");
    const ScopedFile noEdit = without(L"SearchDlg.xml", "10205");
    ShowLibrary(3);
    Pick(manager, kExportButton, WorkPath(L""));
    EXPECT_EQ(boxes->Take(), Texts{L"导出完成，共计3个文件。"});
    for (const int button : {kAppendButton, kTrustButton, kTraceButton, kSearchButton}) {
      Click(manager, button);
      const HWND dialog = *GetUsableWindows().begin();
      SendMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
      SendMessageW(dialog, UM_LIST_PAGE_CHANGED, 0, 1);
      SendMessageW(dialog, WM_CLOSE, 0, 0);
      EXPECT_EQ(GetUsableWindows(), std::set<HWND>{manager});
    }
    SendMessageW(manager, WM_CLOSE, 0, 0);
  }
  // Without its list the window still opens its dialogs, and still only for those with the right.
  const ScopedFile noContainer = without(L"WhiteListLibManageDlg.xml", "10052");
  AddAccount(L"onlooker", ~kRoleWhiteList & 0xFF);
  SignIn(L"onlooker");
  Open();
  EXPECT_TRUE(manager[kSearchButton].enabled);
  EXPECT_FALSE(manager[kTrustButton].enabled);
  SendMessageW(manager, WM_CLOSE, 0, 0);

  SignIn(L"sysadmin");
  Open();
  const std::pair<int, const wchar_t*> dialogs[] = {{kAppendButton, L"追加文件"},
                                                    {kExceptionsButton, L"扫描例外"},
                                                    {kTrustButton, L"信任列表"},
                                                    {kTraceButton, L"安装追踪"},
                                                    {kSearchButton, L""}};
  for (const auto& [button, title] : dialogs) {
    const ListDialog dialog = OpenDialog(button, title);
    if (button == kSearchButton) {
      TypeInto(dialog, kInputEdit, L"exe");
      SendMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
    }
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(GetUsableWindows(), std::set<HWND>{manager});
  }
  for (const int button : {kShowButton, kExportButton, kApplyButton})
    Click(manager, button);
  EXPECT_EQ(boxes->Take(), (Texts{L"请选择需要导出的内容！", L"没有可以应用的项目！"}));
  for (const UINT message : {UM_LIST_PAGE_CHANGED, UM_LIST_CHECK_CHANGED, UINT{WM_CLOSE}}) {
    SendMessageW(manager, message, 0, 0);
  }
  EXPECT_EQ(GetUsableWindows(), std::set{GetHwnd()});
}

}  // namespace
