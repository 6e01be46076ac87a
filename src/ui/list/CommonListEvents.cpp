// What a list does about clicks, choices and the pointer. Whenever it has called out to its owner,
// the row and the list itself may be gone.
#include <algorithm>

#include "ui/LiveRequests.h"
#include "ui/engine/Elements.h"
#include "ui/engine/UiThread.h"
#include "ui/list/CommonListRow.h"

namespace {

// The empty text takes a tip away.
void ShowTip(IplexaElement* element, const CString& text) {
  const HWND window = GetElementWindow(element);
  POINT point{};
  if (!GetCursorPos(&point) || !ScreenToClient(window, &point)) return;
  element->SetToolTip(CComBSTR(text));
  PostMessageW(window, WM_MOUSEHOVER, 0, MAKELPARAM(point.x, point.y));
}

}  // namespace

UINT CCommonList::OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) {
  const auto element = QueryAs<IplexaElement>(sender);
  switch (message) {
    case WM_COMMAND:
      if (element && HIWORD(wParam) == 0) OnCommand(element);
      return 1;
    case WM_NOTIFY:
      if (!lParam) return 1;
      if (element) OnNotify(*reinterpret_cast<const NMHDR*>(lParam), element);
      break;
    case WM_DESTROY:
      UnadviseRows();
      break;
  }
  return 0;
}

LRESULT CCommonList::OnDestroy(UINT, WPARAM, LPARAM, IDispatch*) {
  m_headerAdviser.UnadviseAll();
  return 0;
}

void CCommonList::OnCommand(IplexaElement* sender) {
  const int id = GetElementId(sender);
  if (id == kIdCheckAll) return OnCheckAllClick();
  if (id == kIdSortButton) return OnSortClick(sender);

  const auto row = FindRow(sender);
  if (!row) return;
  if (id == kIdRowCheckBox) {
    ReportCheckChanged(row->IsChecked(), &row->cells);
  } else if (id == kIdCheckBoxCell) {
    OnCheckBoxCellClick(*row, sender);
  } else if (const Operation* operation = Operation::Find(id)) {
    OnOperationClick(row, sender, operation->code);
  }
}

void CCommonList::OnCheckAllClick() {
  if (!m_spCheckAll) return;
  m_nCheckAllState = IsElementChecked(m_spCheckAll);
  SetAllRowsChecked(m_nCheckAllState);
  ReportCheckChanged(m_nCheckAllState, nullptr);
}

void CCommonList::ReportCheckChanged(int state, const ListRow* cells) {
  if (m_hOwnerWnd) {
    // The owner hears of it once the click's handler is done, with a copy of the texts, which a
    // posted message could not keep alive.
    m_checkReports.push_back({state, cells ? std::optional(*cells) : std::nullopt});
    QueueToUiThread(m_lifetime.GetToken(), [this] { DeliverCheckReports(); });
  }
  if (m_pSelectCallback) m_pSelectCallback->OnListSelectItem();
}

void CCommonList::DeliverCheckReports() {
  // The owner may remove the list, or come back in here from a modal loop.
  const Lifetime::Token list = m_lifetime.GetToken();
  while (list.IsAlive() && m_hOwnerWnd && !m_checkReports.empty()) {
    const CheckReport report = std::move(m_checkReports.front());
    m_checkReports.pop_front();
    const LiveRequests<ListRow>::Lent cells(report.cells.value_or(ListRow()));
    SendMessageW(m_hOwnerWnd, UM_LIST_CHECK_CHANGED, report.state, cells.GetId());
  }
}

void CCommonList::OnSortClick(IplexaElement* sender) {
  for (const auto& [button, column] : m_sortButtons) {
    if (IsSameObject(button, sender)) SortByColumn(column, !IsElementChecked(button));
  }
}

void CCommonList::OnCheckBoxCellClick(const Row& row, IplexaElement* sender) {
  const auto box = QueryAs<IplexaButton>(sender);
  if (!box || !m_hOwnerWnd) return;
  const bool checked = IsElementChecked(box);
  const LiveRequests<ListRow>::Lent cells(row.cells);
  if (SendMessageW(m_hOwnerWnd, UM_LIST_BEFORE_ACTION, checked, cells.GetId())) {
    SetElementChecked(box, !checked);
  }
}

void CCommonList::OnOperationClick(const std::shared_ptr<Row>& row, IplexaElement* sender,
                                   int code) {
  UINT_PTR data = 0;
  sender->GetItemData(&data);
  auto* const callback = reinterpret_cast<IOperatorCallback*>(data);
  if (!callback) return;

  const Lifetime::Token list = m_lifetime.GetToken();
  const ListRow cells = row->cells;
  const HRESULT answer = callback->OnOperate(code, &cells, this);
  if (code == kOperateDelete && answer != E_ABORT && list.IsAlive() && FindRow(row->element)) {
    RemoveRows({row});
  }
}

int CCommonList::OnSelect(const CString& text, UINT_PTR cookie, CSimpleCombox* combo) {
  const auto found = m_rows.find(reinterpret_cast<IUnknown*>(cookie));
  if (found == m_rows.end()) return 0;
  const auto row = found->second;
  const auto cell =
      std::ranges::find(row->combos, combo, [](const auto& record) { return record.combo.get(); });
  if (cell == row->combos.end()) return 0;

  const ListRow before = row->cells;
  if (row->cells.size() <= cell->index) row->cells.resize(cell->index + 1);
  row->cells[cell->index] = text;

  const Lifetime::Token list = m_lifetime.GetToken();
  const HRESULT answer =
      cell->callback ? cell->callback->OnOperate(kOperateSelect, &row->cells, this) : S_OK;
  if (FAILED(answer)) {
    row->cells = before;
  } else if (list.IsAlive() && FindRow(row->element)) {
    const size_t index = FindInStore(before, row->storeIndex);
    if (index != kNotStored) m_rowStore[index] = row->cells;
  }
  return answer;
}

void CCommonList::OnNotify(const NMHDR& notification, IplexaElement* sender) {
  if (notification.code == kNotifyOverButton) {
    const Operation* operation = Operation::Find(GetElementId(sender));
    if (operation && operation->tip) ShowTip(sender, operation->tip);
  } else if (notification.code == kNotifyOverRow) {
    const auto row = FindRow(sender);
    const auto headerCell = GetChildElement(m_spHeader, m_nTipColumn);
    if (!row || !headerCell || m_nTipColumn >= std::ssize(row->cells)) return;
    const RECT column = GetElementRect(headerCell);
    const RECT line = GetElementRect(row->element);
    const POINT point = GetCursorPoint(row->element);
    const bool inCell = PtInRect(&line, point) && point.x > column.left && point.x < column.right;
    ShowTip(row->element, inCell ? row->cells[m_nTipColumn] : CString());
  }
}
