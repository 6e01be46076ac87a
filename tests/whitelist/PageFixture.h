// A page of the test's own in the real main window, over a data manager that does as it is told.
#pragma once

#include "standins/localdata/DataManager.h"
#include "tests/support/Input.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScriptedMessageBoxes.h"

struct ScriptedDataMgr : localdata::DataManager {
  DWORD GetTaskState() override { return state; }
  int QueryFileCount(const wchar_t*) override { return files; }
  int64_t GetScanTime(wchar_t*, int) override { return started; }
  int64_t GetLastScanInfo(wchar_t* text, int size) override {
    if (text && ended) lstrcpynW(text, L"昨天", size);
    return ended;
  }

  int StartScanEx(ICSScanHandler* scanHandler, const wchar_t* const*, int, int, int) override {
    if (refuses) return kTaskRefused;
    handler = scanHandler;
    state = kTaskWhiteListScan;
    return kTaskAccepted;
  }
  int CancelScan() override { return refuses ? kTaskRefused : kTaskAccepted; }
  void Stop() override { state = kTaskIdle; }

  DWORD state = kTaskIdle;
  int files = kNoWhiteList;
  int64_t started = 0;
  int64_t ended = 0;
  bool refuses = false;
  ICSScanHandler* handler = nullptr;
};

template <class Page>
class PageFixture : public MainWindowFixture {
 protected:
  using Texts = std::vector<CString>;

  // In the place of the window's own first page.
  void OpenPage(ILocalDataMgr* manager, const wchar_t* account = L"sysadmin") {
    constexpr int kFirstPageHost = 1014;
    Open(account);
    boxes.emplace();
    const auto host = Find<IplexaContainer>(kFirstPageHost);
    SetElementVisible(GetChildElement(host, 0), FALSE);
    page = std::make_unique<Page>(*m_main, host, manager);
    page->Show(TRUE);
    TakeRecords();
  }

  void TearDown() override {
    page.reset();
    boxes.reset();
    MainWindowFixture::TearDown();
  }

  void Click(int id) { ClickElement(*m_main, id); }
  ElementInfo Element(int id) const { return GetElement(*m_main, id); }
  ScanningTaskShare& Share() const { return *m_main->GetScanningInfo(); }

  // Each as "action result detail", and only once.
  Texts TakeRecords() {
    Texts texts;
    for (const ActionRecord& record : std::exchange(m_records, {}).List()) {
      texts.push_back(record.action + L" " + record.result + L" " + record.detail);
    }
    return texts;
  }

  const std::shared_ptr<ScriptedDataMgr> dataMgr = std::make_shared<ScriptedDataMgr>();
  std::optional<ScriptedMessageBoxes> boxes;
  std::unique_ptr<Page> page;
};
