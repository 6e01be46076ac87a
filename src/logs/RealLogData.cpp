/*
 * Holds what one tab needs: the filter's combo box and value, the list with its footer, and the
 * event that announces changed records. Attach comes once, then SetupColumns builds or drops the
 * list as the tab gains or loses its place. MakeQuery turns the present filter and period into a
 * query, and ShowRows and SetTotalCount put the outcome into the list. Since the list exists only
 * while the tab is current, the methods that use it test for null first.
 */
#include "logs/RealLogData.h"

#include "host/log/Records.h"
#include "logs/LogExport.h"
#include "logs/RealLogCtrl.h"
#include "ui/MainWindow.h"

namespace {

constexpr RECT kListRect = {10, 160, 890, 560};
constexpr RECT kFilterRect = {240, 125, 420, 150};
constexpr RECT kPeriodAloneRect = {240, 125, 330, 150};

}  // namespace

CRealLogData::CRealLogData(CRealLogCtrl& owner, const SourceInfo& info)
    : m_owner(owner), m_info(info) {
  // Auto-reset and unsignalled at first, so one wait consumes one signal. If an event of that name
  // exists already, this opens it.
  if (info.changeEvent) m_hChangeEvent.reset(CreateEventW(nullptr, FALSE, FALSE, info.changeEvent));
  if (info.filter) m_filterValue = info.filter->items.front().value;
}

CRealLogData::~CRealLogData() {
  // Runs before the members are destroyed, so the handle is still open. The event is named: the
  // signal reaches every holder of a handle to it.
  if (m_hChangeEvent) SetEvent(m_hChangeEvent.get());
}

void CRealLogData::Attach() {
  if (!m_info.filter) return;
  std::vector<CString> texts;
  for (const SourceFilter::Item& item : m_info.filter->items)
    texts.emplace_back(item.text);

  m_pFilterCombo = std::make_unique<CSimpleCombox>();
  m_pFilterCombo->Create(m_owner.GetPageElement(), &kFilterRect, texts);
  m_pFilterCombo->SetSelectCallback(&m_owner, 0);
  m_pFilterCombo->Show(FALSE);
}

void CRealLogData::SetupColumns(BOOL show, BOOL reset) {
  if (CSimpleCombox* period = m_owner.GetPeriodCombo()) period->Show(show);
  if (m_pFilterCombo) m_pFilterCombo->Show(show);
  if (!show) return m_pList.reset();

  PlacePeriodCombo(m_pFilterCombo != nullptr);
  // The combo box and m_filterValue are set together; otherwise the next query could use another
  // value than the one on display.
  if (reset && m_pFilterCombo) {
    const SourceFilter::Item& initial = m_info.filter->items.front();
    m_pFilterCombo->SelectText(initial.text);
    m_filterValue = initial.value;
  }
  BuildList();
}

void CRealLogData::AddQueryParams(LogQuery& query) const {
  if (m_info.filter) query.SetInt(m_info.filter->parameter, m_filterValue);
  // Tests whether a period is present, not whether it is nonzero: 0 seconds would still be sent.
  if (const auto seconds = m_owner.GetPeriodSeconds()) query.SetInt("time_limit", *seconds);
}

std::optional<ListRow> CRealLogData::FormatExportRow(TARN::ITarnData& record, int rowNumber) const {
  return GetRowFormat().FormatRow(record, rowNumber);
}

bool CRealLogData::OnFilterSelect(const CString& text) {
  if (!m_info.filter) return false;
  for (const SourceFilter::Item& item : m_info.filter->items) {
    if (text.CompareNoCase(item.text) == 0) {
      // exchange stores the new value and returns the old. With 0 stored, choosing an item of
      // value 2 compares 0 with 2 and gives true; choosing it again compares 2 with 2 and gives
      // false.
      return std::exchange(m_filterValue, item.value) != item.value;
    }
  }
  return false;
}

LogQuery CRealLogData::MakeQuery(const CString& searchText) const {
  LogQuery query{m_info.countFunction, m_info.dataFunction, searchText};
  AddQueryParams(query);
  return query;
}

void CRealLogData::ShowRows(const std::vector<ListRow>& rows) {
  // Rows may arrive when the tab has already dropped its list.
  if (!m_pList) return;
  m_pList->DeleteAllRows(TRUE);
  for (const ListRow& row : rows)
    m_pList->AddRow(row, FALSE, FALSE);
  m_pList->Refresh();
}

void CRealLogData::SetTotalCount(int total) {
  const std::shared_ptr<CListFooter> footer = m_pList ? m_pList->GetFooter() : nullptr;
  if (!footer) return;
  footer->Reset();
  footer->m_nTotal = total;
  footer->UpdateButtons();
  // A total equal to kLogPageSize still fits on one page, so the footer stays hidden.
  m_pList->ShowFooter(total > kLogPageSize);
}

ILocalDataMgr* CRealLogData::GetLocalDataMgr() const {
  // Read through the view on each call, because the page sets the pointer only after the view has
  // been created.
  return m_owner.m_pLocalDataMgr;
}

IMainWindow* CRealLogData::GetMainWindow() const {
  return m_owner.m_pMainWindow;
}

void CRealLogData::BuildList() {
  const RowFormat& format = GetRowFormat();
  m_pList = std::make_shared<CCommonList>();
  m_pList->Create(m_owner.GetPageElement(), &kListRect,
                  format.checkBoxes ? kListHeader | kListCheckBoxes : kListHeader);
  if (m_owner.GetKind() == LogViewKind::kAlarms && GetMainWindow()) {
    m_pList->m_hOwnerWnd = GetMainWindow()->GetHwnd();
  }

  if (const auto& last = format.operations) {
    m_pList->SetColumns(format.GetHeader(),
                        {ListColumn(last->keywords, &m_owner, {last->title, last->width})});
  } else {
    m_pList->SetHeader(format.GetHeader(), TRUE);
  }
  m_pList->SetTipColumn(format.tipColumn);

  // Tests the first character, so dataFunction must be an empty string and not null when the
  // source fills its list itself. Only with a data function do page changes go to the view, which
  // then has to fetch the rows.
  const bool localPaging = !*m_info.dataFunction;
  m_pList->CreateFooter(m_owner.GetPageElement(), kLogPageSize, localPaging, nullptr);
  m_pList->ShowFooter(FALSE);
  if (const auto footer = m_pList->GetFooter(); footer && !localPaging) {
    footer->m_pPageCallback = &m_owner;
  }
}

void CRealLogData::ExportList() const {
  if (!m_pList || m_pList->m_rowStore.empty()) return ReportNothingToExport(*this);

  // A copy, since the list may be refilled while the user chooses the folder.
  ExportToWorkbook(*this, [rows = m_pList->m_rowStore](CExportBook& book) {
    int number = 0;
    for (const ListRow& row : rows)
      book.WriteRow(++number, row);
    return true;
  });
}

void CRealLogData::PlacePeriodCombo(bool besideFilter) {
  CSimpleCombox* period = m_owner.GetPeriodCombo();
  if (!period) return;
  // Without a filter the period takes the filter's place at x = 240; with one it starts at 430, 10
  // to the right of the filter's edge.
  period->SetRect(besideFilter ? &kPeriodComboRect : &kPeriodAloneRect);
  m_owner.GetPageElement()->Relayout();
}

void RecordQuery(const wchar_t* title, bool succeeded) {
  LogAction(L"查询", ResultText(succeeded), FormatText(L"%s查询", title));
}
