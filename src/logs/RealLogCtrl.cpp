#include "logs/RealLogCtrl.h"

#include "host/log/MyLog.h"
#include "logs/LogExport.h"
#include "logs/sources/Sources.h"
#include "ui/MainWindow.h"
#include "ui/engine/UiThread.h"

namespace {

constexpr int kIdSearchButton = 10022;
constexpr int kIdSearchEdit = 10023;
constexpr int kIdExportButton = 10032;

constexpr RECT kTabComboRect = {80, 125, 230, 150};

struct Period {
  const wchar_t* text;
  std::optional<int> seconds;
};

constexpr int kDay = 24 * 60 * 60;
constexpr Period kPeriods[] = {
    {L"一天", kDay}, {L"一周", 7 * kDay}, {L"一个月", 30 * kDay}, {L"所有", std::nullopt}};

}  // namespace

CRealLogCtrl::CRealLogCtrl(LogViewKind kind, std::shared_ptr<LogDatabase> database)
    : m_kind(kind), m_pDatabase(std::move(database)), m_sources(CreateSources(*this, kind)) {}

CRealLogCtrl::~CRealLogCtrl() {
  m_adviser.UnadviseAll();
  AbortFetch();
}

void CRealLogCtrl::Create(CComPtr<IplexaContainer> element) {
  if (!element) return;
  m_spPage = std::move(element);

  m_spSearchEdit = GetElementById<IplexaEdit>(m_spPage, kIdSearchEdit);
  for (const int id : {kIdSearchButton, kIdSearchEdit, kIdExportButton}) {
    m_adviser.Advise(FindElement(id), this);
  }
  for (const int id : {kIdAddCheckedButton, kIdAllowReadButton, kIdAllowReadWriteButton}) {
    m_adviser.Advise(FindElement(id), this);
    SetElementVisible(FindElement(id), FALSE);
  }

  if (m_kind == LogViewKind::kLogs) {
    std::vector<CString> periods;
    for (const Period& period : kPeriods)
      periods.emplace_back(period.text);
    m_pPeriodCombo = CreateCombo(kPeriodComboRect, periods);
    m_pPeriodCombo->Show(FALSE);
  }

  std::vector<CString> titles;
  for (const auto& source : m_sources) {
    source->Attach();
    titles.emplace_back(source->GetTitle());
  }
  m_pTabCombo = CreateCombo(kTabComboRect, titles);
}

std::unique_ptr<CSimpleCombox> CRealLogCtrl::CreateCombo(const RECT& rect,
                                                         const std::vector<CString>& items) {
  auto combo = std::make_unique<CSimpleCombox>();
  combo->Create(m_spPage, &rect, items);
  combo->SetSelectCallback(this, 0);
  combo->SelectText(items.front());
  return combo;
}

void CRealLogCtrl::Show(BOOL show) {
  if (!m_spPage) return;
  m_bShown = show;
  if (show) {
    std::vector<HANDLE> events;
    for (const auto& source : m_sources) {
      if (const HANDLE event = source->GetNotifyEvent()) events.push_back(event);
    }
    SelectTab(m_pSource ? *m_pSource : *m_sources.front(), !m_pSource);
    m_watcher.Start(events);
  } else {
    m_watcher.Choose(nullptr);
    AbortFetch();
  }
  g_log.Log(kLogDebug, show ? L"RealLogCtrl - Show." : L"RealLogCtrl - Hide.");
  ApplyUserRights();
}

void CRealLogCtrl::ApplyUserRights() {
  SetElementEnabled(FindElement(kIdAddCheckedButton), MayAct(Right::kAlarms));
  SetElementEnabled(FindElement(kIdAllowReadButton), MayAct(Right::kDevices));
  SetElementEnabled(FindElement(kIdAllowReadWriteButton), MayAct(Right::kDevices));
  if (m_pSource) m_pSource->ApplyUserRights();
}

std::optional<int> CRealLogCtrl::GetPeriodSeconds() const {
  return m_kind == LogViewKind::kLogs ? kPeriods[m_periodIndex].seconds : std::nullopt;
}

bool CRealLogCtrl::IsLocked() const {
  return m_pMainWindow && m_pMainWindow->IsLockOverlayVisible();
}

bool CRealLogCtrl::MayAct(Right right) const {
  return IsAllowed(right, GetConsole(IsLocked()));
}

void CRealLogCtrl::SelectTab(CRealLogData& source, bool reset) {
  if (&source != m_pSource) SetEditText(m_spSearchEdit, L"");
  if (m_pSource) m_pSource->SetupColumns(FALSE, TRUE);
  m_pSource = &source;
  source.SetupColumns(TRUE, reset);
  // Before the count, so that no change falls between the two.
  m_watcher.Choose(m_bShown ? source.GetNotifyEvent() : nullptr);
  OnPageUpdate(kUserQuery);
}

int CRealLogCtrl::OnSelect(const CString& text, UINT_PTR, CSimpleCombox* combo) {
  if (!m_pSource || !combo) return 0;

  if (combo == m_pTabCombo.get()) {
    for (const auto& source : m_sources) {
      if (text == source->GetTitle() && source.get() != m_pSource) SelectTab(*source, true);
    }
  } else if ((combo == m_pPeriodCombo.get() && SetPeriodByText(text)) ||
             (combo == m_pSource->GetFilterCombo() && m_pSource->OnFilterSelect(text))) {
    SetEditText(m_spSearchEdit, L"");
    OnPageUpdate(kUserQuery);
  }
  return 0;
}

bool CRealLogCtrl::SetPeriodByText(const CString& text) {
  for (size_t index = 0; index < std::size(kPeriods); ++index) {
    if (text == kPeriods[index].text) return std::exchange(m_periodIndex, index) != index;
  }
  return false;
}

UINT CRealLogCtrl::OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN && IsSameObject(sender, m_spSearchEdit)) {
    return OnElementClick(kIdSearchButton, sender);
  }
  return CPlexaEventSink::OnElementEvent(message, wParam, lParam, sender);
}

UINT CRealLogCtrl::OnElementClick(int id, IDispatch*) {
  switch (id) {
    case kIdSearchButton:
      if (MayAct(Right::kSignedIn)) OnPageUpdate(kUserQuery);
      return 0;
    case kIdExportButton:
      return MayAct(Right::kSignedIn) ? OnClickExport() : 0;
    case kIdAddCheckedButton:
    case kIdAllowReadButton:
    case kIdAllowReadWriteButton:
      return OnOperate(id, nullptr, nullptr);
    default:
      return 0;
  }
}

HRESULT CRealLogCtrl::OnOperate(int code, const ListRow* row, CCommonList*) {
  return m_pSource ? m_pSource->OnOperate(code, row ? *row : ListRow()) : 1;
}

void CRealLogCtrl::OnLeakLogChanged() {
  OnOperate(UM_LEAK_LOG_CHANGED, nullptr, nullptr);
}

UINT CRealLogCtrl::OnClickExport() {
  if (!m_pSource) return 1;
  if (m_pSource->OnExport()) return 0;
  if (!m_query) return 1;

  // A copy, since a refresh may replace it while the user chooses the folder.
  const LogQuery query = *m_query;
  if (m_pDatabase->Count(query).value_or(0) == 0) {
    ReportNothingToExport(*m_pSource);
  } else {
    ExportToWorkbook(*m_pSource, MakeQueryWriter(*m_pSource, *m_pDatabase, query));
  }
  return 0;
}

int CRealLogCtrl::OnPageUpdate(int page) {
  if (!m_pSource) return 1;
  // A page change must not swallow the refresh that it cuts short.
  m_bRefreshDue =
      page >= 0 && (m_bRefreshDue || (m_pFetch && m_pFetch->cause == PageFetch::Cause::kRefresh));
  AbortFetch();

  // A refresh leaves the old rows until it has the new ones, or a run of alarms would blank the
  // list.
  if (page != kRefresh) m_pSource->ShowRows({});
  if (!m_pSource->UsesTarn()) return 0;

  if (!m_pDatabase) {
    m_pSource->SetTotalCount(0);
  } else if (page >= 0) {
    if (m_query) FetchPage(PageFetch::Cause::kPageChange, page);
  } else {
    m_query = m_pSource->MakeQuery(GetSearchText());
    page == kRefresh ? FetchPage(PageFetch::Cause::kRefresh, 0) : RunUserQuery();
  }
  return 0;
}

void CRealLogCtrl::RunUserQuery() {
  const std::optional<int> count = m_pDatabase->Count(*m_query);
  m_pSource->SetTotalCount(count.value_or(0));
  if (count > 0) {
    FetchPage(PageFetch::Cause::kUserQuery, 0);
  } else {
    RecordQuery(m_pSource->GetTitle(), count.has_value());
  }
}

// The running fetch may finish first: abandoning it for each change would never show a row.
void CRealLogCtrl::OnRecordsChanged() {
  if (m_pFetch) {
    m_bRefreshDue = true;
  } else {
    OnPageUpdate(kRefresh);
  }
}

void CRealLogCtrl::FetchPage(PageFetch::Cause cause, int page) {
  const auto fetch = std::make_shared<PageFetch>(cause, m_pDatabase, *m_query, page,
                                                 m_pSource->GetRowFormat(), m_pSource->GetTitle());
  const bool posted = m_pageWorker.Post([this, fetch, view = m_lifetime.GetToken()] {
    CatchAll([&] { fetch->Run(); });
    if (!fetch->abandoned) PostToUiThread(view, [this, fetch] { OnPageFetched(*fetch); });
  });
  if (posted) m_pFetch = fetch;
}

void CRealLogCtrl::OnPageFetched(const PageFetch& fetch) {
  if (fetch.abandoned) return;
  m_pFetch.reset();
  if (fetch.cause == PageFetch::Cause::kRefresh) m_pSource->SetTotalCount(fetch.total);
  m_pSource->ShowRows(fetch.rows);
  if (m_bRefreshDue) OnPageUpdate(kRefresh);
}

void CRealLogCtrl::AbortFetch() {
  if (m_pFetch) std::exchange(m_pFetch, nullptr)->abandoned = true;
}
