#include "standins/localdata/Store.h"
#include "tests/support/Libraries.h"
#include "tests/whitelist/LibraryFixture.h"

namespace {

constexpr wchar_t kDeleteQuestion[] = L"确定要删除已选中的内容吗？";

class SubLists : public LibraryFixture {
 protected:
  SubLists() { Open(); }

  static CString Script(const CString& name) {
    WriteTestFile(WorkPath(name), ToUtf8(name));
    return WorkPath(name);
  }

  static CString Shortcut(const CString& target) {
    const CString path = WorkPath(L"shortcut.LNK");
    CComPtr<IShellLinkW> link;
    CoInitialize(nullptr);
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                     link.PutVoid());
    link->SetPath(target);
    EXPECT_EQ(QueryAs<IPersistFile>(link)->Save(path, TRUE), S_OK);
    return path;
  }

  // Types into the dialog that the button opens. True when that took the text and closed.
  bool Enter(const ListDialog& dialog, int button, const wchar_t* text) {
    Click(dialog, button);
    const ListDialog input(*GetUsableWindows().begin());
    TypeInto(input, kInputEdit, text);
    Click(input, kInputOk);
    const bool closed = !IsWindow(input);
    if (!closed) SendMessageW(input, WM_CLOSE, 0, 0);
    return closed;
  }

  // The footer only reports a click on another page than the one that it takes for current.
  void ExpectFirstPageOf(const ListDialog& dialog, const wchar_t* secondPage) {
    EXPECT_EQ(dialog.GetNumbers(), L"1-100");
    Click(dialog, kPage2);
    EXPECT_EQ(dialog.GetNumbers(), secondPage);
  }
};

TEST_F(SubLists, EachPathListHasItsOwnEntriesTextsAndRecords) {
  const struct {
    int button;
    const wchar_t* title;
    Texts boxes;
    CString record;
  } kinds[] = {
      {kExceptionsButton,
       L"扫描例外",
       {L"该快捷方式所指向的项目不存在，", L"已经是扫描例外项目，无需重复添加！",
        L"该项目已经隶属于扫描例外目录，是否强制添加？"},
       L"成功 白名单扫描例外"},
      {kTrustButton,
       L"信任列表",
       {L"该快捷方式所指向的项目不存在!", L"已经是可信任的项目，无需重复添加！",
        L"该项目已经隶属于可信任目录，是否强制添加？"},
       L"成功 可信任列表"},
  };
  const CString file = Script(L"100%s\\a.bat");
  const CString folder = WorkPath(L"100%s");
  for (const auto& kind : kinds) {
    const ListDialog dialog = OpenDialog(kind.button, kind.title);
    EXPECT_EQ(dialog[kAddPathButton].visible, kind.button == kTrustButton);
    boxes->agree = false;
    Pick(dialog, kAddFileButton, Shortcut(WorkPath(L"gone.exe")));
    Pick(dialog, kAddFileButton, Shortcut(folder));
    Pick(dialog, kAddFolderButton, folder);
    Pick(dialog, kAddFileButton, file);
    EXPECT_EQ(boxes->Take(), kind.boxes);
    boxes->agree = true;
    Pick(dialog, kAddFileButton, file);
    boxes->Take();

    Click(dialog, kDeleteButton);
    Click(dialog, kRowBox);
    Click(dialog, kDeleteButton);
    EXPECT_EQ(boxes->Take(), (Texts{L"请选择需要删除的项目！", kDeleteQuestion}));
    ASSERT_EQ(dialog.GetNumbers(), L"1-1");
    EXPECT_EQ(dialog.GetRows()[0].cells, (Texts{L"1", L"a.bat", L".bat", file}));
    EXPECT_EQ(TakeRecords(),
              (Texts{kind.record + L"添加目录：" + folder, kind.record + L"添加文件：" + file,
                     kind.record + L"删除列表"}));
    SendMessageW(dialog, WM_CLOSE, 0, 0);
  }
}

TEST_F(SubLists, ThePathListsFooterFollowsAdditionsAndDeletions) {
  for (int i = 0; i < 100; ++i)
    dataMgr->AddTrustItem(FormatText(L"D:\\%d.exe", i), FALSE);
  const ListDialog trust = OpenDialog(kTrustButton, L"信任列表");
  EXPECT_FALSE(trust[kPage1].visible);

  EXPECT_FALSE(Enter(trust, kAddPathButton, L"D:\\folder\\"));
  EXPECT_EQ(boxes->Take(), Texts{L"文件不能以 '\\' 结尾！ "});
  EXPECT_TRUE(Enter(trust, kAddPathButton, L" D:\\100.exe "));
  ExpectFirstPageOf(trust, L"101-101");
  EXPECT_TRUE(Enter(trust, kAddPathButton, L"D:\\101.exe"));
  ExpectFirstPageOf(trust, L"101-102");
  Click(trust, kRowBox);
  Click(trust, kDeleteButton);
  ExpectFirstPageOf(trust, L"101-101");

  // Check-all reaches the other page too.
  Click(trust, kCheckAllBox);
  Click(trust, kRowBox);
  Click(trust, kDeleteButton);
  EXPECT_EQ(trust.GetRows().at(0).GetPath(), L"D:\\101.exe");
  EXPECT_EQ(trust.GetNumbers(), L"1-1");
  EXPECT_FALSE(trust[kPage1].visible);

  TakeRecords();
  dataMgr->failsToDelete = true;
  Click(trust, kRowBox);
  Click(trust, kDeleteButton);
  EXPECT_EQ(TakeRecords(), Texts{L"失败 可信任列表删除列表"});
  EXPECT_EQ(boxes->Take(), Texts(3, kDeleteQuestion));
}

TEST_F(SubLists, ADeletionRightAfterAClickOnABoxTakesThatBoxIntoAccount) {
  for (const wchar_t* path : {L"D:\\a.exe", L"D:\\b.exe"})
    dataMgr->AddTrustItem(path, FALSE);
  const ListDialog trust = OpenDialog(kTrustButton, L"信任列表");
  const CString kept = trust.GetRows().at(1).GetPath();
  ClickWhileBusy(trust, {kRowBox, kDeleteButton});
  EXPECT_EQ(boxes->Take(), Texts{kDeleteQuestion});
  ASSERT_EQ(trust.GetNumbers(), L"1-1");
  EXPECT_EQ(trust.GetRows()[0].GetPath(), kept);
}

TEST_F(SubLists, TheAppendListTakesProgramsAndAsksAboutExceptions) {
  const CString excepted = Script(L"excepted\\a.bat");
  dataMgr->AddScanException(WorkPath(L"excepted"), TRUE);
  const ListDialog append = OpenDialog(kAppendButton, L"追加文件");
  boxes->agree = false;
  Pick(append, kAddFileButton, Script(L"notes.txt"));
  Pick(append, kAddFileButton, excepted);
  Pick(append, kAddFileButton, Shortcut(WorkPath(L"excepted")));
  EXPECT_EQ(boxes->Take(), (Texts{L"请添加可执行文件或脚本文件！",
                                  L"这是扫描例外文件，或隶属于扫描例外目录！是否继续添加？",
                                  L"这是扫描例外目录，或隶属于扫描例外目录！是否继续添加？"}));
  EXPECT_EQ(append.GetNumbers(), L"");

  for (int i = 0; i < 101; ++i)
    Script(FormatText(L"many\\%d.bat", i));
  Pick(append, kAddFolderButton, WorkPath(L"many"));
  ExpectFirstPageOf(append, L"101-101");
  Pick(append, kAddFileButton, Shortcut(Script(L"one\\b.bat")));
  EXPECT_EQ(append.GetNumbers(), L"101-102");
  Script(L"more\\c.bat");
  Pick(append, kAddFolderButton, WorkPath(L"more"));
  ExpectFirstPageOf(append, L"101-103");
  EXPECT_EQ(boxes->Take(), (Texts{L"本次扫描到了 101 个文件", L"本次扫描到了 1 个文件"}));

  Click(append, kRowBox);
  SendMessageW(append, WM_CLOSE, 0, 0);
  EXPECT_EQ(TakeRecords(), Texts{L"成功 白名单追加列表 102个文件"});
}

TEST_F(SubLists, TheAppendListGivesOverABoxClickedRightBeforeItsClose) {
  Script(L"two\\a.bat");
  Script(L"two\\b.bat");
  const ListDialog append = OpenDialog(kAppendButton, L"追加文件");
  Pick(append, kAddFolderButton, WorkPath(L"two"));
  boxes->Take();
  ClickWhileBusy(append, {kRowBox, SC_CLOSE});
  EXPECT_EQ(TakeRecords(), Texts{L"成功 白名单追加列表 1个文件"});
}

TEST_F(SubLists, AFolderScanRunsFromItsStartCallUntilItEndsIsStoppedOrRefused) {
  Script(L"tools\\a.bat");
  const ListDialog append = OpenDialog(kAppendButton, L"追加文件");
  const auto expectIdle = [&] {
    EXPECT_EQ(append[kAddFolderButton].text, L"添加目录");
    EXPECT_FALSE(IsProgressShown(append));
    EXPECT_EQ(dataMgr->GetTaskState(), kTaskIdle);
  };
  dataMgr->refusesTasks = true;
  Pick(append, kAddFolderButton, WorkPath(L"tools"));
  expectIdle();
  dataMgr->refusesTasks = false;

  dataMgr->holdsTasks = true;
  Pick(append, kAddFolderButton, WorkPath(L"tools"));
  dataMgr->taskHandler->OnScanStart();
  dataMgr->taskHandler->OnScanProgress(0, 0, 33);
  EXPECT_EQ(append[kAddFolderButton].text, L"扫描中(33%)");
  EXPECT_EQ(GetProgress(append)->GetPosForTesting(), 247);
  Click(append, kAddFileButton);
  Click(append, kAddFolderButton);
  EXPECT_EQ(boxes->Take(), (Texts{L"正在磁盘扫描，无法添加文件！", L"是否停止当前的扫描？"}));
  dataMgr->holdsTasks = false;
  Settle();
  expectIdle();

  // Before its first report.
  dataMgr->holdsTasks = true;
  Pick(append, kAddFolderButton, WorkPath(L"tools"));
  for (const bool agree : {false, true}) {
    boxes->agree = agree;
    SendMessageW(append, WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes->Take(), Texts{L"正在磁盘扫描，是否停止并退出？"});
    EXPECT_EQ(IsWindow(append), !agree);
    EXPECT_EQ(dataMgr->GetTaskState() == kTaskIdle, agree);
  }
  EXPECT_EQ(dataMgr->CountAppendedItems(kAllItems), 0);
}

TEST_F(SubLists, TheTraceIsPagedAndRenumberedByTheDialog) {
  for (int i = 0; i < 100; ++i)
    dataMgr->AddSetupTrace(FormatText(L"%032d", i), kTraceByMd5, 0, 0);
  ListDialog trace = OpenDialog(kTraceButton, L"安装追踪");
  EXPECT_FALSE(trace[kPage1].visible);

  const CString hash = L"0123456789abcdefABCDEF0123456789";
  EXPECT_FALSE(Enter(trace, kAddFolderButton, hash.Mid(1)));
  EXPECT_TRUE(Enter(trace, kAddFolderButton, hash));
  EXPECT_TRUE(Enter(trace, kAddFolderButton, hash));
  EXPECT_EQ(boxes->Take(), (Texts{L"请输入正确的MD5", L"添加MD5失败"}));
  ExpectFirstPageOf(trace, L"101-101");
  EXPECT_EQ(trace.GetRows().at(0).cells.back(), hash);

  const CString setup = Script(L"setup.msi");
  Pick(trace, kAddFileButton, setup);
  ExpectFirstPageOf(trace, L"101-102");
  Click(trace, kRowBox);
  Click(trace, kDeleteButton);
  ExpectFirstPageOf(trace, L"101-101");

  // Check-all is for the page that is shown.
  Click(trace, kPage1);
  Click(trace, kCheckAllBox);
  Click(trace, kDeleteButton);
  EXPECT_FALSE(trace[kPage1].visible);
  SendMessageW(trace, WM_CLOSE, 0, 0);
  trace = OpenDialog(kTraceButton, L"安装追踪");
  EXPECT_EQ(trace.GetNumbers(), L"1-1");
  EXPECT_EQ(trace.GetRows().at(0).cells.back(), setup);

  for (const bool fails : {true, false}) {
    dataMgr->failsToDelete = fails;
    Click(trace, kRowBox);
    Click(trace, kDeleteButton);
    EXPECT_EQ(trace.GetNumbers(), fails ? L"1-1" : L"");
  }
  EXPECT_EQ(boxes->Take(), Texts(4, kDeleteQuestion));
  EXPECT_EQ(TakeRecords(),
            (Texts{L"成功 添加安装追踪文件MD5", L"失败 添加安装追踪文件MD5",
                   L"成功 添加安装追踪文件", L"成功 删除安装追踪项目", L"成功 删除安装追踪项目",
                   L"失败 删除安装追踪项目", L"成功 删除安装追踪项目"}));
}

// The list skips an entry without MD5, and knows nothing of one added after it was fetched.
TEST_F(SubLists, DeletingEveryRowOfTheTraceDeletesThoseEntriesAlone) {
  const std::string shown(32, 'a'), later(32, 'b');
  dataMgr->AddSetupTrace(FromUtf8(shown), kTraceByMd5, 0, 0);
  Database(L"whitelist.db", "INSERT INTO traces VALUES ('', 'C:\\setup.exe', 0)");
  const ListDialog trace = OpenDialog(kTraceButton, L"安装追踪");
  EXPECT_EQ(trace.GetNumbers(), L"1-1");
  dataMgr->AddSetupTrace(FromUtf8(later), kTraceByMd5, 0, 0);

  Click(trace, kCheckAllBox);
  Click(trace, kDeleteButton);
  EXPECT_EQ(boxes->Take(), Texts{kDeleteQuestion});
  EXPECT_EQ(TakeRecords(), Texts{L"成功 删除安装追踪项目"});
  EXPECT_EQ(trace.GetNumbers(), L"");
  std::set<std::string> left;
  for (const localdata::Entry& entry : localdata::Store().GetTraces())
    left.insert(entry.md5);
  EXPECT_EQ(left, (std::set<std::string>{"", later}));
}

// The check-all click was for the rows that the deletion took; the list shown after it starts
// unchecked, and so do its other pages.
TEST_F(SubLists, PagesAfterADeletionOfACheckedPageStartUnchecked) {
  for (int i = 0; i < 250; ++i)
    dataMgr->AddSetupTrace(FormatText(L"%032d", i), kTraceByMd5, 0, 0);
  const ListDialog trace = OpenDialog(kTraceButton, L"安装追踪");
  Click(trace, kCheckAllBox);
  Click(trace, kDeleteButton);
  EXPECT_EQ(boxes->Take(), Texts{kDeleteQuestion});
  ExpectFirstPageOf(trace, L"101-150");
  EXPECT_EQ(trace[kCheckAllBox].check, 0);
  EXPECT_TRUE(std::ranges::none_of(trace.GetRows(), &ShownRow::checked));
}

TEST_F(SubLists, TheTraceTakesFilesOfUpToOneGibibyte) {
  const ListDialog trace = OpenDialog(kTraceButton, L"安装追踪");
  const CString large = WorkPath(L"large.exe");
  for (const LONG size : {(1 << 30) + 1, 1 << 30}) {
    {
      const UniqueHandle file = OpenFileHandle(large, GENERIC_WRITE, 0, OPEN_ALWAYS);
      SetFilePointer(file.get(), size, nullptr, FILE_BEGIN);
      ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    Pick(trace, kAddFileButton, large);
  }
  DeleteFileW(large);
  Pick(trace, kAddFileButton, Shortcut(WorkPath(L"")));
  EXPECT_EQ(boxes->Take(),
            (Texts{L"追踪文件大小不能超过1G !", L"该快捷方式所指向的是目录，无法添加!"}));
  EXPECT_EQ(trace.GetNumbers(), L"1-1");

  // The MD5 that came back without a terminator.
  Pick(trace, kAddFileButton, Script(L"small.exe"));
  Click(trace, kRowBox);
  Click(trace, kDeleteButton);
  boxes->Take();
  EXPECT_EQ(dataMgr->deletedTrace, std::string(64, 'a'));
}

}  // namespace
