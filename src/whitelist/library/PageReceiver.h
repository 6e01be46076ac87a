#pragma once

#include <functional>
#include <vector>

#include "host/Lifetime.h"
#include "sdk/LocalDataMgr.h"
#include "ui/list/ListTypes.h"

// Takes a page of entries from the data manager, on whichever thread that delivers it, and hands it
// to the UI thread in one piece. It never waits for the UI thread, which may be stopping the page.
class PageReceiver final : public ICSFileHandler {
 public:
  struct Row {
    ListRow cells;
    int mark;
  };
  using Page = std::vector<Row>;

  // `makeCells` runs on the data manager's thread, since an item is valid during its call only.
  PageReceiver(std::function<ListRow(int index, ICSFileItem&)> makeCells,
               std::function<void(const Page&)> onPage)
      : m_makeCells(std::move(makeCells)), m_onPage(std::move(onPage)) {}

  // Drops what has come of a delivery that was stopped, also what is still queued. UI thread.
  void Discard();

  int OnFileItem(int index, ICSFileItem* item) override;
  void OnEnumEnd() override;

 private:
  const std::function<ListRow(int, ICSFileItem&)> m_makeCells;
  const std::function<void(const Page&)> m_onPage;
  Page m_page;  // The UI thread's.
  Lifetime m_delivery;
};
