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

  static bool WaitForElement(HWND window, int id) {
    return WaitUntil([&] { return GetElement(window, id).exposed; });
  }

  NewRecords records;

 private:
  static constexpr const wchar_t* kEndless = L"C:\\plant\\endless.bat";
};
