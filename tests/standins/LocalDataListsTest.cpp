/*
 * Fills a folder with small scripts, scans it into the library, and checks searching, marking,
 * applying, exporting and importing, along with the path lists and the setup trace. Scans, appends
 * and imports gather candidates, and marks choose among the rows; ApplyList then removes or adds
 * what the marks and flags select. Tasks report an error and a count, with -1 as the count where
 * they failed. The tests change one shared library step by step, so each check depends on the
 * steps before it.
 */
#include "tests/standins/LocalData.h"

namespace {

class LocalDataLists : public LocalDataTest {
 protected:
  // A library row is named by its path and both keys, as copies of one file share their content.
  void Mark(const Row& row, int mark) {
    mgr->SetItemMark(row.path, row.key1.c_str(), row.key2.c_str(), mark);
  }
  TaskResult Export(const CString& file, BOOL invert = FALSE, const wchar_t* filter = nullptr) {
    return RunTask([&](auto* handler) { return mgr->ExportList(handler, file, invert, filter); });
  }
  TaskResult Import(const CString& file) {
    return RunTask([&](auto* handler) { return mgr->ImportList(handler, file); });
  }
};

TEST_F(LocalDataLists, SearchesPlainTextInTheChosenFields) {
  Write({L"100%.bat", L"bat\\a.cmd", L"combat.js", L"x_y.vbs"});
  Scan();
  // "bat\a.cmd" matches by its folder alone, so it is found only when the path is searched. With
  // no field chosen nothing matches. The path includes the test's own folder, whose name therefore
  // must not contain a text searched for here.
  const struct {
    const wchar_t* text;
    BOOL name, extension, path;
    Texts found;
  } cases[] = {
      {L"BAT", 1, 1, 1, {L"100%.bat", L"bat\\a.cmd", L"combat.js"}},
      {L"BAT", 1, 0, 0, {L"100%.bat", L"combat.js"}},
      {L"BAT", 0, 1, 0, {L"100%.bat"}},
      {L"BAT", 0, 0, 0, {}},
      {L"%", 1, 1, 1, {L"100%.bat"}},
      {L"' OR 1 --", 1, 1, 1, {}},
  };
  for (const auto& search : cases) {
    mgr->SetSearchFields(search.name, search.extension, search.path);
    EXPECT_EQ(Names(Library(search.text)), search.found);
    EXPECT_EQ(mgr->QueryFileCount(search.text), std::ssize(search.found));
  }
  EXPECT_EQ(Names(Library(L"bat", 2, 1)), Texts{L"combat.js"});
  // The index counts from 1 through all pages: one page of 2 precedes this row, so it is 3.
  EXPECT_EQ(Library(L"bat", 2, 1).at(0).index, 3);
  // The product of size and page does not fit an int, and the page still has to come back empty.
  EXPECT_TRUE(Library(L"bat", INT_MAX, INT_MAX).empty());

  Write({L"0.bat"});
  Scan();
  // The same text was counted before the scan, so an answer kept from then would be 3.
  EXPECT_EQ(mgr->QueryFileCount(L"bat"), 4);
}

TEST_F(LocalDataLists, ApplyRemovesWhatIsUncheckedInTheViewAndLeavesNoHoleInThePages) {
  Write({L"a.bat", L"b.js", L"c.bat", L"d.js", L"e.bat", L"f.js"});
  Scan();
  const auto rows = Library();
  Mark(rows[0], 0);
  // Only a.bat is unchecked. Of the three .bat files, c.bat and e.bat are still checked, which
  // gives the 2 below.
  EXPECT_EQ(mgr->GetItemCount(FALSE, 0, nullptr), 1);
  EXPECT_EQ(mgr->GetItemCount(TRUE, 1, L".bat"), 2);
  EXPECT_EQ(Library().at(0).mark, 0);
  EXPECT_EQ(Apply(kApplyLibrary), (TaskResult{0, 1}));

  // All five remaining rows are checked again, then d.js is unchecked. Inverted and limited to
  // ".js", the apply removes the checked b.js and f.js, and leaves d.js and the .bat files alone.
  mgr->ResetItemMarks(1);
  Mark(rows[3], 0);
  EXPECT_EQ(Apply(kApplyLibrary | kApplyInverted, L".js"), (TaskResult{0, 2}));
  EXPECT_EQ(mgr->QueryFileCount(nullptr), 3);
  // With pages of 2, the three rows left must fill page 0 and put one on page 1, although rows
  // before and between them are gone.
  EXPECT_EQ(Names(Library(nullptr, 2, 0)), (Texts{L"c.bat", L"d.js"}));
  EXPECT_EQ(Names(Library(nullptr, 2, 1)), Texts{L"e.bat"});
}

TEST_F(LocalDataLists, AStoppedApplyChangesNothing) {
  Write({L"a.bat", L"b.bat", L"c.bat", L"new\\d.bat", L"new\\e.bat"});
  // Keeps the two new files out of the library scan, so that they are on the append list alone.
  // The apply then has three rows to remove and two to add.
  mgr->AddScanException(Path(L"new"), TRUE);
  Scan();
  RunTask([&](auto* handler) { return mgr->ScanFolderForAppend(handler, Path(L"new"), 0, 0); });

  // Stops the apply from within its own progress callback, after the three removals and before it
  // has finished. An end report would mean that it ran to completion, so that counts as a failure.
  struct Stopper : ICSScanHandler {
    int OnScanProgress(int, int count, int) override {
      if (count < 3) return 1;  // Until the removals are done.
      mgr->Stop();
      return stopped = true;
    }
    void OnScanEnd(int, int) override { ADD_FAILURE(); }
    // A local struct has no access to the fixture's members, so it needs a pointer of its own.
    ILocalDataMgr* mgr;
    std::atomic<bool> stopped = false;
  } stopper;
  stopper.mgr = mgr.get();
  mgr->ApplyList(&stopper, kApplyLibrary | kApplyInverted | kApplyAppended, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return stopper.stopped.load(); }));
  // The first Stop came from the task's own callback. This one waits for the task, so that the
  // stopper is no longer called when the test ends.
  mgr->Stop();
  EXPECT_EQ(Names(Library()), (Texts{L"a.bat", L"b.bat", L"c.bat"}));
}

TEST_F(LocalDataLists, CopiesOfOneFileAreMarkedApartOnTheAppendList) {
  for (const wchar_t* name : {L"a.bat", L"b.bat", L"c.bat"})
    WriteTestFile(Path(name), "same");
  Write({L"notes.txt"});
  const UniqueFileItem item(mgr->CreateFileItem(kNewFileItem));
  // LoadFromFile answers true on success, but AppendFileItem answers 0. An item that failed to
  // load is refused, and so is a second append of the same file.
  EXPECT_FALSE(item->LoadFromFile(Path(L"notes.txt"), 0));
  EXPECT_NE(mgr->AppendFileItem(item.get()), 0);
  ASSERT_TRUE(item->LoadFromFile(Path(L"b.bat"), 0));
  EXPECT_EQ(mgr->AppendFileItem(item.get()), 0);
  EXPECT_NE(mgr->AppendFileItem(item.get()), 0);
  // The count is of the programs found, not of those newly appended: b.bat is on the list already
  // and is counted, but not listed twice. It keeps its first place in the order below.
  EXPECT_EQ(RunTask([&](auto* handler) { return mgr->ScanFolderForAppend(handler, root, 0, 0); }),
            (TaskResult{0, 3}));
  EXPECT_EQ(
      Names(ReadPage([&](auto* handler) { return mgr->EnumAppendedItems(handler, 9, 0, 0); })),
      (Texts{L"b.bat", L"a.bat", L"c.bat"}));

  // Null keys mark the whole list. The next call then checks b.bat alone, although its copies have
  // the same content, and it takes the second key first.
  mgr->SetAppendedItemMark(nullptr, nullptr, 0);
  mgr->SetAppendedItemMark(item->GetKey2(), item->GetKey1(), 1);
  EXPECT_EQ(mgr->CountAppendedItems(0), 2);
  EXPECT_EQ(mgr->QueryFileCount(nullptr), kNoWhiteList);
  // Inverted, the apply adds the two unchecked copies and leaves b.bat out.
  Apply(kApplyLibrary | kApplyAppended | kApplyAppendedInverted);
  EXPECT_EQ(Names(Library()), (Texts{L"a.bat", L"c.bat"}));
  mgr->ResetListState();
  EXPECT_EQ(mgr->CountAppendedItems(kAllItems), 0);
}

// The same content at the same path, that is: a file changed since the scan is appended.
TEST_F(LocalDataLists, AFileThatIsListedAlreadyIsNotAppended) {
  Write({L"a.bat", L"b.bat"});
  Scan();
  WriteTestFile(Path(L"b.bat"), "changed");
  Write({L"c.bat"});
  const UniqueFileItem item(mgr->CreateFileItem(kNewFileItem));
  ASSERT_TRUE(item->LoadFromFile(Path(L"a.bat"), 0));
  EXPECT_NE(mgr->AppendFileItem(item.get()), 0);
  // All three files are counted, but a.bat is unchanged at its listed path and so does not get
  // onto the append list.
  EXPECT_EQ(RunTask([&](auto* handler) { return mgr->ScanFolderForAppend(handler, root, 0, 0); }),
            (TaskResult{0, 3}));
  EXPECT_EQ(
      Names(ReadPage([&](auto* handler) { return mgr->EnumAppendedItems(handler, 9, 0, 0); })),
      (Texts{L"b.bat", L"c.bat"}));
}

TEST_F(LocalDataLists, WhatIsExportedComesBackAndAMalformedFileImportsNothing) {
  // The first name needs both the apostrophe and the quotes of the CSV format to survive the round
  // trip.
  Write({L"=a,b.bat", L"left out.bat", L"unwanted.bat", L"工具.cmd"});
  Scan();
  const auto before = Library();
  mgr->SetProcessTrust("", before[3].key1.c_str(), before[3].key2.c_str(), TRUE);
  Mark(before[1], 0);
  const CString file = Path(L"list.csv");
  EXPECT_EQ(Export(Path(L"missing\\list.csv")), (TaskResult{ENOENT, -1}));
  EXPECT_EQ(Export(file), (TaskResult{0, 3}));
  // Empties the library, so that what is listed later can have come only from the file. The count
  // is then 0 and not kNoWhiteList, which stands for a list that was never made.
  mgr->ResetItemMarks(0);
  Apply(kApplyLibrary);
  ASSERT_EQ(mgr->QueryFileCount(nullptr), 0);

  EXPECT_EQ(Import(Path(L"missing.csv")).error, kImportFileMissing);
  EXPECT_EQ(Import(file), (TaskResult{0, 3}));
  // With a page size of 1, page 1 holds the second of the three imported rows.
  const Row unwanted =
      ReadPage([&](auto* handler) { return mgr->EnumImportedItems(handler, 1, 1, 0); }).at(0);
  mgr->SetImportedItemMark(unwanted.key1.c_str(), unwanted.key2.c_str(), 0);
  EXPECT_EQ(Apply(kApplyImported), (TaskResult{0, 2}));
  // The first apply used up the import list, so a repeat adds nothing.
  EXPECT_EQ(Apply(kApplyImported), (TaskResult{0, 0}));
  const auto after = Library();
  ASSERT_EQ(Names(after), (Texts{L"=a,b.bat", L"工具.cmd"}));
  EXPECT_EQ(after[1].key2, before[3].key2);
  EXPECT_TRUE(after[1].isTrusted);

  // The valid records come before the broken line, and still none of them may stay on the import
  // list.
  WriteTestFile(file, *ReadWholeFile(file) + "broken\r\n");
  EXPECT_EQ(Import(file), (TaskResult{kTaskErrorBadFormat, -1}));
  EXPECT_EQ(mgr->CountImportedItems(kAllItems), 0);
}

TEST_F(LocalDataLists, AddingFilesAnswersForWhatWasReallyListed) {
  Write({L"a.bat", L"notes.txt"});
  // Owns the texts that the pointers in paths refer to, so it has to outlive them.
  const Texts files = {Path(L"a.bat"), Path(L"notes.txt"), Path(L"missing.bat")};
  const wchar_t* paths[] = {files[0], files[1], files[2]};
  // The text file and the missing one are left out of the count, but do not fail the task.
  EXPECT_EQ(RunTask([&](auto* handler) { return mgr->AddWhiteListFile(handler, paths, 3); }),
            (TaskResult{0, 1}));
  // Without a handler the answer is the return value, with 0 for success, also for a file that is
  // listed already.
  EXPECT_EQ(mgr->AddWhiteListFile(nullptr, paths, 1), 0);
  EXPECT_NE(mgr->AddWhiteListFile(nullptr, paths + 1, 1), 0);
  EXPECT_EQ(Names(Library()), Texts{L"a.bat"});
}

TEST_F(LocalDataLists, ThePathListsAreCheckedDeletedFromAndKeptApart) {
  // The answer is the number of paths added: 0 for an empty path, and for one that differs from a
  // listed path only in case or a closing backslash.
  EXPECT_EQ(mgr->AddScanException(L"C:\\Data", TRUE), 1);
  EXPECT_EQ(mgr->AddScanException(L"c:\\data\\", TRUE), 0);
  EXPECT_EQ(mgr->AddScanException(L"C:\\tool.exe", FALSE), 1);
  EXPECT_EQ(mgr->AddTrustItem(L"D:\\", TRUE), 1);
  EXPECT_EQ(mgr->AddTrustItem(L"", TRUE), 0);
  Restart();

  const std::pair<const wchar_t*, int> cases[] = {
      {L"c:\\DATA", kPathListed},           {L"C:\\Data\\x\\y.exe", kPathInListedFolder},
      {L"C:\\Database", kPathNotListed},    {L"C:\\tool.exe", kPathListed},
      {L"C:\\tool.exe\\x", kPathNotListed}, {L"D:\\x", kPathNotListed},
  };
  for (const auto& [path, answer] : cases)
    EXPECT_EQ(mgr->CheckScanException(path), answer) << path;
  EXPECT_EQ(mgr->CheckTrustItem(L"d:\\x"), kPathInListedFolder);

  mgr->SetScanExceptionMark(L"C:\\Data", 0);
  EXPECT_EQ(mgr->CountScanExceptions(0), 1);
  // TRUE deletes the unchecked entries: C:\Data goes here, while the trust list below has none to
  // delete.
  EXPECT_EQ(mgr->DeleteMarkedScanExceptions(TRUE), 1);
  EXPECT_EQ(mgr->DeleteMarkedTrustItems(TRUE), 0);
  const auto left =
      ReadPage([&](auto* handler) { return mgr->EnumScanExceptions(handler, 9, 0, 0); });
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].path, L"C:\\tool.exe");
  EXPECT_EQ(mgr->CountTrustItems(kAllItems), 1);
}

TEST_F(LocalDataLists, TheTraceHoldsEachMd5Once) {
  WriteTestFile(Path(L"setup.bin"), "abc");
  char md5[64] = {};
  EXPECT_TRUE(mgr->AddSetupTrace(Path(L"setup.bin"), kTraceByPath, md5, sizeof md5));
  EXPECT_STREQ(md5, "900150983cd24fb0d6963f7d28e17f72");
  // This is the MD5 of "abc" in upper case, which is on the trace already. The next one is refused
  // because it is not 32 digits long.
  EXPECT_FALSE(mgr->AddSetupTrace(L"900150983CD24FB0D6963F7D28E17F72", kTraceByMd5, nullptr, 0));
  EXPECT_FALSE(mgr->AddSetupTrace(L"9001", kTraceByMd5, nullptr, 0));
  EXPECT_TRUE(mgr->AddSetupTrace(L"0123456789ABCDEF0123456789ABCDEF", kTraceByMd5, nullptr, 0));

  // The rows are read straight after the call, without a wait, so EnumSetupTrace has to report
  // them before it returns. An entry that was added by its MD5 has no path.
  const auto trace = [&] {
    PageReader reader;
    mgr->EnumSetupTrace(&reader);
    return Names(reader.rows);
  };
  EXPECT_EQ(trace(), (Texts{L"setup.bin", L""}));
  mgr->DeleteSetupTrace("0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(trace(), Texts{L"setup.bin"});
  mgr->DeleteSetupTrace(nullptr);
  EXPECT_EQ(trace(), Texts{});
}

}  // namespace
