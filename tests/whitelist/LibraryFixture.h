// The library manager over a bare owner window and the real data manager, which a test can hold up
// or have refuse. Message boxes and pickers answer at once.
#pragma once

#include <commdlg.h>
#include <shlobj.h>

#include <set>

#include "standins/localdata/DataManager.h"
#include "tests/support/ListDialog.h"
#include "tests/support/QuietMainWindow.h"
#include "tests/support/Records.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "whitelist/library/WhiteListLibManageDlg.h"

class StagedDataMgr final : public localdata::DataManager, ICSScanHandler {
 public:
  // Work waits at its start, before any report.
  std::atomic<bool> holdsTasks = false;
  std::atomic<bool> holdsPages = false;
  bool refusesTasks = false;
  bool failsToApply = false;
  bool failsToDelete = false;

  // The handler of the last task, for reports of the test's own.
  ICSScanHandler* taskHandler = nullptr;
  std::string deletedTrace;

  int ImportList(ICSScanHandler* handler, const wchar_t* file) override {
    return Accepts(handler) ? DataManager::ImportList(this, file) : kTaskRefused;
  }
  int ExportList(ICSScanHandler* handler, const wchar_t* file, BOOL invert,
                 const wchar_t* filter) override {
    return Accepts(handler) ? DataManager::ExportList(this, file, invert, filter) : kTaskRefused;
  }
  int ApplyList(ICSScanHandler* handler, DWORD flags, const wchar_t* filter) override {
    // Any task that ends with an error will do.
    if (failsToApply) return ExportList(handler, L"Q:\\no such drive", FALSE, nullptr);
    return Accepts(handler) ? DataManager::ApplyList(this, flags, filter) : kTaskRefused;
  }
  int ScanFolderForAppend(ICSScanHandler* handler, const wchar_t* folder, int, int) override {
    return Accepts(handler) ? DataManager::ScanFolderForAppend(this, folder, 0, 0) : kTaskRefused;
  }
  int EnumTrustItems(ICSFileHandler* handler, int size, int page, int) override {
    return DataManager::EnumTrustItems(
        m_heldPages.emplace_back(std::make_unique<HeldPage>(*this, *handler)).get(), size, page, 0);
  }
  int DeleteMarkedTrustItems(BOOL invert) override {
    return failsToDelete ? -1 : DataManager::DeleteMarkedTrustItems(invert);
  }
  BOOL DeleteSetupTrace(const char* md5) override {
    deletedTrace = md5 ? md5 : "";
    return !failsToDelete && DataManager::DeleteSetupTrace(md5);
  }
  // A large file is not read: it gets a text that fills the buffer to its last byte.
  BOOL AddSetupTrace(const wchar_t* text, int kind, char* md5, int size) override {
    if (!wcsstr(text, L"large")) return DataManager::AddSetupTrace(text, kind, md5, size);
    std::fill_n(md5, size, 'a');
    return TRUE;
  }

 private:
  bool Accepts(ICSScanHandler* handler) {
    taskHandler = handler;
    return !refusesTasks;
  }
  void OnScanStart() override {
    EXPECT_TRUE(WaitUntil([&] { return !holdsTasks || GetTaskState() == kTaskIdle; }));
    taskHandler->OnScanStart();
  }
  int OnScanProgress(int, int count, int percent) override {
    return taskHandler->OnScanProgress(0, count, percent);
  }
  void OnScanEnd(int error, int count) override { taskHandler->OnScanEnd(error, count); }

  // Passes a page on once the test lets it.
  struct HeldPage final : ICSFileHandler {
    HeldPage(StagedDataMgr& owner, ICSFileHandler& handler) : owner(owner), handler(handler) {}
    void OnEnumBegin() override {
      EXPECT_TRUE(WaitUntil([&] { return !owner.holdsPages; }));
      handler.OnEnumBegin();
    }
    int OnFileItem(int index, ICSFileItem* item) override {
      return handler.OnFileItem(index, item);
    }
    void OnEnumEnd() override { handler.OnEnumEnd(); }

    StagedDataMgr& owner;
    ICSFileHandler& handler;
  };

  std::vector<std::unique_ptr<HeldPage>> m_heldPages;  // The UI thread's.
};

class LibraryFixture : public testing::Test, QuietMainWindow {
 protected:
  using Texts = std::vector<CString>;

  LibraryFixture();
  ~LibraryFixture() override;

  // Null signs in by one-time password.
  static void SignIn(const wchar_t* account);
  // Creates the window, or brings it back.
  void Open();
  // Fills the library, opens the manager and shows the first page.
  void ShowLibrary(int files);
  // Clicks the button, and returns the dialog that it opens once that shows its first page.
  ListDialog OpenDialog(int button, const wchar_t* title);
  // Clicks the button, and has the picker that it opens answer with the path.
  void Pick(const ListDialog& dialog, int button, const CString& path);
  void Lock() { SendMessageW(manager, WM_CLOSE, 0, CLOSE_FOR_LOCK); }

  // Until the data manager has no thread at work and the dialogs have heard all that it said.
  void Settle();
  // Clicks, and then settles.
  void Click(const ListDialog& dialog, int id);
  // Clicks the elements in turn while the UI thread is busy with a long call, as a quick user
  // does. After such a call the dispatcher lets waiting input go before what was queued meanwhile.
  void ClickWhileBusy(const ListDialog& dialog, std::initializer_list<int> ids);

  static CProgressControl* GetProgress(HWND dialog);
  static bool IsProgressShown(HWND dialog);
  // Each as "result detail", and only once.
  Texts TakeRecords();

  HWND GetHwnd() const override { return m_hMainWnd; }

  const std::shared_ptr<StagedDataMgr> dataMgr = std::make_shared<StagedDataMgr>();
  std::optional<ScriptedMessageBoxes> boxes;
  ListDialog manager;

 private:
  void AddChildWnd(HWND window) override { m_hChildWnd = window; }
  void RemoveChildWnd(HWND) override { m_hChildWnd = nullptr; }

  HWND m_hMainWnd = nullptr;
  HWND m_hChildWnd = nullptr;
  std::optional<CWhiteListLibManageDlg> m_dialog;
  NewRecords m_records;
};
