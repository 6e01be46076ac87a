// A drive C: on which a full-disk scan finds the two scripts of C:\plant and nothing else.
#pragma once

#include "standins/localdata/Store.h"
#include "tests/support/Journey.h"
#include "whitelist/ProgramWhiteListPage.h"

class ScanJourney : public testing::Test {
 protected:
  using enum CProgramWhiteListPage::ElementId;

  ScanJourney() {
    localdata::Store store;
    for (const wchar_t* folder :
         {L"C:\\windows", L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\work"}) {
      store.AddPath(localdata::PathList::ScanExceptions, folder, true);
    }
    Database(L"whitelist.db", "DELETE FROM library; DELETE FROM last_scan");
    WriteTestFile(L"C:\\plant\\启动.bat", "start");
    WriteTestFile(L"C:\\plant\\停止.cmd", "stop");
    DeleteFileW(kEndless);
  }

  static void MakeScansEndless() { WriteEndlessFile(kEndless); }

  static int CountLibrary() { return localdata::Store().Count({}); }

  // Clicks the scan button and the mode controls of a page that must refuse them all, ends the
  // program, and expects neither a scan nor a mode other than "off" to have come of it.
  static void ExpectTheClicksRefused(Marvolt& marvolt, HWND main, const NewRecords& since) {
    for (const int id : {kScanButton, kAlarmSelector, kProtectSelector, kProtectDescription}) {
      ClickAt(main, GetElement(main, id).Center());
    }
    // Input is taken in order, so those clicks are done with once this one has had its effect.
    ClickElement(main, kConfigTab);
    ASSERT_TRUE(WaitForElement(main, kCommandOpenWhiteListManager));
    EXPECT_EQ(marvolt.Exit(), 1);

    for (const ActionRecord& record : since.List()) {
      EXPECT_TRUE(record.action != L"扫描" && record.action != L"设置") << record.detail;
    }
    EXPECT_GE(ServiceCtl(L"settings").Find(L"work-mode\t1"), 0);
  }

  static bool WaitForElement(HWND window, int id) {
    return WaitUntil([&] { return GetElement(window, id).exposed; });
  }

  NewRecords records;

 private:
  static constexpr const wchar_t* kEndless = L"C:\\plant\\endless.bat";
};
