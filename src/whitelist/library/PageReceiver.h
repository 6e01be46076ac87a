#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/Lifetime.h"
#include "sdk/LocalDataMgr.h"
#include "ui/list/ListTypes.h"

// Takes a page of entries from the data manager, on whichever thread that delivers it, and hands it
// to the UI thread in one piece. It never waits for the UI thread, which may be stopping the page.
//
// A delivery that is stopped may be in the middle of a row meanwhile, so each request gets a
// handler of its own, and only the last one's rows count.
class PageReceiver final {
 public:
  struct Row {
    ListRow cells;
    int mark;
  };
  using Page = std::vector<Row>;

  // `makeCells` runs on the data manager's thread, since an item is valid during its call only.
  PageReceiver(std::function<ListRow(int index, ICSFileItem&)> makeCells,
               std::function<void(const Page&)> onPage);
  // The data manager has to be done with every handler by then.
  ~PageReceiver();

  // The handler to pass with the next request; what has come of earlier ones is dropped. UI thread.
  ICSFileHandler* Expect();

  // Drops what has come of every request so far, also what is still queued. UI thread.
  void Discard();

 private:
  class Delivery;

  void OnDeliveryEnded(const Delivery* delivery);

  const std::function<ListRow(int, ICSFileItem&)> m_makeCells;
  const std::function<void(const Page&)> m_onPage;
  // The UI thread's. A stopped delivery ends as well, and its handler goes then.
  std::vector<std::unique_ptr<Delivery>> m_deliveries;
  Page m_page;
  Lifetime m_current;  // Renewed with every request.
  Lifetime m_lifetime;
};
