#include "whitelist/library/PageReceiver.h"

#include "ui/engine/UiThread.h"

void PageReceiver::Discard() {
  m_delivery.Renew();
  m_page.clear();
}

int PageReceiver::OnFileItem(int index, ICSFileItem* item) {
  if (!item) return 0;
  PostToUiThread(m_delivery, [this, row = Row{m_makeCells(index, *item), item->GetMark()}] {
    m_page.push_back(row);
  });
  return 1;
}

void PageReceiver::OnEnumEnd() {
  PostToUiThread(m_delivery, [this] { m_onPage(std::exchange(m_page, {})); });
}
