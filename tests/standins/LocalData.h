// The installed LocalDataMgr.dll, over an empty store and a folder of the test's own.
#pragma once

#include <atomic>

#include "standins/localdata/Store.h"
#include "standins/localdata/Waiting.h"
#include "tests/support/Test.h"

using localdata::RunTask;
using localdata::TaskResult;
using Texts = std::vector<CString>;

struct Row {
  int index;
  CString path;
  std::string key1;
  std::string key2;
  int mark;
  bool isTrusted;
  bool isMarked;
};

// Copies what the tests compare out of each item during the callback, so that no item is needed
// afterwards.
struct PageReader : ICSFileHandler {
  int OnFileItem(int index, ICSFileItem* item) override {
    // A cast to a reference throws std::bad_cast if the item lacks the newer interface, where a
    // pointer would be null.
    auto& more = dynamic_cast<ICSFileItem3&>(*item);
    rows.push_back({index, item->GetFullPath(), item->GetKey1(), item->GetKey2(), item->GetMark(),
                    more.IsProcessTrusted() != 0, more.GetFlags() != 0});
    return 1;
  }
  void OnEnumEnd() override { ended = true; }

  std::vector<Row> rows;
  // Set after the last row, and atomic because another thread may set it: whoever sees it true can
  // read the rows without a lock.
  std::atomic<bool> ended = false;
};

// The reader lives on this stack, so the function waits for OnEnumEnd before it returns the rows.
// A request that is not accepted fails the test without any wait.
template <class Start>
std::vector<Row> ReadPage(Start&& start) {
  PageReader reader;
  EXPECT_TRUE(start(&reader) == kTaskAccepted && WaitUntil([&] { return reader.ended.load(); }));
  return reader.rows;
}

class LocalDataTest : public testing::Test {
 protected:
  // Store() comes first because the DELETE statements need their tables to exist. The manager is
  // created last, so that it starts from the emptied store.
  LocalDataTest() {
    localdata::Store();
    Database(L"whitelist.db",
             "DELETE FROM library; DELETE FROM last_scan; DELETE FROM paths; DELETE FROM traces");
    Restart();
  }

  // Replaces the manager, not the DLL, which stays loaded. What a test still finds afterwards must
  // have come from the store. The new manager is created before reset destroys the old one.
  void Restart() {
    auto* create = GetExport<CreateLocalDataMgrFn>(
        LoadLibraryW(Installed(L"ZizAvazoz\\rudozo\\LocalDataMgr.dll")), "CreateLocalDataMgr");
    mgr.reset(dynamic_cast<ILocalDataMgr4*>(create()));
  }

  CString Path(const CString& name) const { return root + L"\\" + name; }

  // Scripts with their own names as content.
  void Write(const Texts& names) {
    // Different content gives each file its own hashes, which the tests need where they pick a row
    // by its keys.
    for (const CString& name : names)
      WriteTestFile(Path(name), ToUtf8(name));
  }

  // Returns once the scan is accepted or refused, while Scan() below also waits for its result.
  int StartScan(ICSScanHandler* handler, const wchar_t* folder = nullptr) {
    const wchar_t* roots[] = {folder ? folder : root.GetString()};
    return mgr->StartScanEx(handler, roots, 1, 0, 0);
  }
  TaskResult Scan(const wchar_t* folder = nullptr) {
    return RunTask([&](auto* handler) { return StartScan(handler, folder); });
  }
  TaskResult Apply(DWORD flags, const wchar_t* filter = nullptr) {
    return RunTask([&](auto* handler) { return mgr->ApplyList(handler, flags, filter); });
  }

  std::vector<Row> Library(const wchar_t* filter = nullptr, int size = 1000, int page = 0) {
    return ReadPage([&](auto* handler) { return mgr->EnumItems(handler, size, page, filter, 0); });
  }

  // The paths within the test's folder.
  Texts Names(const std::vector<Row>& rows) const {
    Texts names;
    // Cuts off the folder and the backslash after it. Rows from elsewhere would be cut at the same
    // length, so a test that lists such files filters by root first. An empty path stays empty.
    for (const Row& row : rows)
      names.push_back(row.path.Mid(root.GetLength() + 1));
    return names;
  }

  const CString root =
      WorkPath(FromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()));
  localdata::UniqueDataMgr mgr;
};
