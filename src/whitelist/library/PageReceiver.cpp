/*
 * Collects rows that arrive on the data manager's thread into one page on the UI thread. Expect
 * hands out a handler, which posts each row and then the end, and the end passes the page on. Only
 * posted calls and UI-thread methods touch m_page, so it needs no lock.
 */
#include "whitelist/library/PageReceiver.h"

#include <algorithm>

#include "ui/engine/UiThread.h"

// The handler of one request. Its calls come on the data manager's thread.
class PageReceiver::Delivery final : public ICSFileHandler {
 public:
  Delivery(PageReceiver& receiver, Lifetime::Token current)
      : m_receiver(receiver), m_current(std::move(current)) {}

  int OnFileItem(int index, ICSFileItem* item) override {
    if (!item) return 0;
    PostToUiThread(m_current, [&receiver = m_receiver,
                               row = Row{m_receiver.m_makeCells(index, *item), item->GetMark()}] {
      receiver.m_page.push_back(row);
    });
    return 1;
  }

  // The two posts use different tokens: a discarded request must not show its page, yet its
  // handler must still be removed.
  void OnEnumEnd() override {
    PostToUiThread(m_current, [&receiver = m_receiver] {
      // m_page is emptied before the callback runs, since that may start the next request.
      receiver.m_onPage(std::exchange(receiver.m_page, {}));
    });
    // Nothing more comes through this handler.
    PostToUiThread(m_receiver.m_lifetime.GetToken(),
                   [&receiver = m_receiver, this] { receiver.OnDeliveryEnded(this); });
  }

 private:
  PageReceiver& m_receiver;
  const Lifetime::Token m_current;
};

PageReceiver::PageReceiver(std::function<ListRow(int index, ICSFileItem&)> makeCells,
                           std::function<void(const Page&)> onPage)
    : m_makeCells(std::move(makeCells)), m_onPage(std::move(onPage)) {}

PageReceiver::~PageReceiver() = default;

// Discard comes first: a token taken before it would be dead at once, and the new rows lost.
ICSFileHandler* PageReceiver::Expect() {
  Discard();
  return m_deliveries.emplace_back(std::make_unique<Delivery>(*this, m_current.GetToken())).get();
}

void PageReceiver::Discard() {
  m_current.Renew();
  m_page.clear();
}

void PageReceiver::OnDeliveryEnded(const Delivery* delivery) {
  std::erase_if(m_deliveries, [delivery](const auto& known) { return known.get() == delivery; });
}
