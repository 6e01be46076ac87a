/*
 * Fills the two tabs from the feed's results in two steps. UsesTarn posts a request and keeps its
 * number; when UM_LEAK_LOG_CHANGED arrives, OnOperate calls RunOwnQuery, which checks that number
 * and lets FillRows build the rows. The alarm tab shares this path and replaces only the query
 * step and the row layout.
 */
#include "logs/leak/LeakSources.h"

#include <ctime>

#include "logs/RealLogCtrl.h"
#include "logs/leak/PageLogBlock.h"
#include "ui/MainWindow.h"

namespace {

constexpr RowField kLogFields[] = {
    {L"序号", 60},      {L"时间", 150},     {L"本地地址", 140}, {L"本地端口", 100},
    {L"远程地址", 140}, {L"远程端口", 100}, {L"防护说明", 150},
};
constexpr SourceInfo kLogInfo = {L"漏洞防御日志", L"Leak", "", "", {.fields = kLogFields}};

// The time column holds two times when records were merged, so it is as wide as the other
// alarm lists' (the eight columns still leave the list's 880 pixels a little room).
constexpr RowField kAlarmFields[] = {
    {L"序号", 60},     {L"时间", 270},     {L"报警次数", 65}, {L"本地地址", 115},
    {L"本地端口", 65}, {L"远程地址", 115}, {L"远程端口", 65}, {L"防护说明", 123},
};
constexpr SourceInfo kAlarmInfo = {
    L"漏洞防御报警", L"Leak", "", "", {.fields = kAlarmFields, .tipColumn = 3}};

constexpr int kMaxAlarmRows = 1000;

// Gives an empty text for a time that _localtime64 cannot convert, such as a negative one.
CString FormatLocalTime(__time64_t time) {
  wchar_t text[32] = {};
  if (const tm* local = _localtime64(&time)) {
    wcsftime(text, std::size(text), L"%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

}  // namespace

CLogLeak::CLogLeak(CRealLogCtrl& owner) : CLogLeak(owner, kLogInfo) {}

int CLogLeak::OnOperate(int code, const ListRow&) {
  if (code != UM_LEAK_LOG_CHANGED) return 1;
  if (GetList() && GetOwner().IsShown()) RunOwnQuery();
  return 0;
}

bool CLogLeak::UsesTarn() {
  CPageLogBlock& feed = CPageLogBlock::GetInstance();
  if (GetMainWindow()) feed.SetNotifyWindow(GetMainWindow()->GetHwnd());
  m_requestNumber = feed.Request(GetOwner().GetKind() == LogViewKind::kAlarms);
  // The view has emptied the list, and a footer without rows has nothing to page through.
  SetTotalCount(0);
  return false;
}

bool CLogLeak::OnExport() {
  ExportList();
  return true;
}

void CLogLeak::RunOwnQuery() {
  RecordQuery(GetTitle(), true);
  if (IsAnswered()) {
    // INT_MAX means no limit here, since the row count never reaches it in practice.
    FillRows(INT_MAX);
  } else {
    ShowRows({});
  }
}

ListRow CLogLeak::MakeRow(const LeakLogItem& item, int number) const {
  return {FormatText(L"%d", number),
          FormatLocalTime(item.record.time),
          item.localIp,
          item.localPort,
          item.remoteIp,
          item.remotePort,
          CString(item.record.description)};
}

bool CLogLeak::IsAnswered() const {
  return CPageLogBlock::GetInstance().HasAnswerTo(m_requestNumber);
}

void CLogLeak::FillRows(int maxRows) {
  const CString searchText = GetOwner().GetSearchText();
  const std::optional<int> period = GetOwner().GetPeriodSeconds();
  const int64_t now = _time64(nullptr);
  // The shared pointer keeps these items alive through the loop, even if the worker puts new
  // results in place meanwhile.
  const CPageLogBlock::Results items = CPageLogBlock::GetInstance().CopyResults();
  const std::shared_ptr<CCommonList> list = GetList();

  list->DeleteAllRows(TRUE);
  int rows = 0;
  for (const LeakLogItem& item : *items) {
    const int64_t age = now - item.record.time;
    // With a period of 3600, a record 3600 seconds old is kept, while one of 3601 seconds or one
    // dated in the future is left out. Without a period, age does not matter.
    if ((period && (age < 0 || age > *period)) || !item.Contains(searchText.View())) continue;
    // The number rises only for items that pass the filter, so the shown rows count 1, 2, 3
    // without holes.
    list->AddRow(MakeRow(item, ++rows), FALSE, FALSE);
    if (rows == maxRows) break;
  }
  list->Refresh();
  SetTotalCount(rows);
}

CAlarmLeak::CAlarmLeak(CRealLogCtrl& owner) : CLogLeak(owner, kAlarmInfo) {}

void CAlarmLeak::RunOwnQuery() {
  // Unlike the log tab, this one leaves its present rows alone when the results do not answer it.
  if (!IsAnswered()) return;
  RecordQuery(GetTitle(), true);
  FillRows(kMaxAlarmRows);
}

ListRow CAlarmLeak::MakeRow(const LeakLogItem& item, int number) const {
  constexpr size_t kTimeCell = 1, kCountCell = 2;
  ListRow cells = CLogLeak::MakeRow(item, number);
  // The two times differ only for a merged item, whose cell then reads "first - latest"; otherwise
  // the single time stands.
  if (item.latestTime != item.record.time) {
    cells[kTimeCell] += L" - " + FormatLocalTime(item.latestTime);
  }
  // The base row has seven cells. Inserting at index 2 moves the local address and all after it
  // one place right, which gives the eight columns of kAlarmFields in order.
  cells.insert(cells.begin() + kCountCell, FormatText(L"%u", item.record.count));
  return cells;
}
