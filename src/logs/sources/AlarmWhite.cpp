#include "logs/sources/AlarmWhite.h"

#include <shlwapi.h>

#include "host/system/Shell.h"
#include "logs/AlarmActions.h"
#include "logs/ProgramDetail.h"
#include "logs/RealLogCtrl.h"

namespace {

constexpr int kMaxFilesAtOnce = 100;

}  // namespace

ListRow CRealLogWhite::GetExportTitles() const {
  ListRow titles = CRealLogData::GetExportTitles();
  titles.resize(m_listColumns);
  titles.insert(titles.end(), {L"父进程", L"公司名称", L"产品名称", L"版本"});
  if (m_bTellListed) titles.emplace_back(L"已追加进白名单");
  return titles;
}

std::optional<ListRow> CRealLogWhite::FormatExportRow(TARN::ITarnData& record,
                                                      int rowNumber) const {
  std::optional<ListRow> cells = CRealLogData::FormatExportRow(record, rowNumber);
  if (!cells) return cells;

  cells->resize(m_listColumns);
  if (const auto program = ProgramDetail::Parse(GetRawString(record, "detail").value_or(""))) {
    cells->insert(cells->end(),
                  {program->parentPath, program->company, program->product, program->version});
    if (m_bTellListed) cells->emplace_back(program->DescribeListed(GetLocalDataMgr()));
  }
  return cells;
}

void CAlarmWhite::SetupColumns(BOOL show, BOOL reset) {
  SetElementVisible(GetOwner().FindElement(kIdAddCheckedButton), show);
  CRealLogWhite::SetupColumns(show, reset);
  if (show) ApplyUserRights();
}

void CAlarmWhite::ApplyUserRights() {
  if (!GetList()) return;
  GetList()->SetOperationsEnabled(MayAdd());
  GetList()->ApplyOperationsEnabled();
}

int CAlarmWhite::OnOperate(int code, const ListRow& cells) {
  if (code == kIdAddCheckedButton) return AddtoWhiteList();
  if (cells.size() <= kAlarmDetailCell) return code == kOperateDetails ? 1 : 0;

  const CString& path = cells[kAlarmPathCell];
  if (code == kOperateDetails) {
    ShowDetails(cells);
  } else if (code == kOperateViewFile) {
    if (PathFileExistsW(path)) ShowInExplorer(path, TRUE);
  } else if (code == kOperateAddToWhiteList) {
    ConfirmAndAdd(path);
  }
  return 0;
}

// The icons and the button are disabled without the right, but may be older than the sign-in.
bool CAlarmWhite::MayAdd() const {
  return GetOwner().MayAct(Right::kAlarms);
}

void CAlarmWhite::ShowDetails(const ListRow& cells) {
  if (!GetMainWindow()) return;
  m_detailsDlg.Open(*GetMainWindow(),
                    DescribeAlarm(cells, ToUtf8(cells[kAlarmDetailCell]), GetLocalDataMgr()));
}

void CAlarmWhite::ConfirmAndAdd(const CString& path) {
  if (!MayAdd()) return;
  const Lifetime::Token view = GetOwner().GetLifetimeToken();
  const int answer = ShowUiMessageBox(nullptr, L"确认追加到白名单？", kCaptionTip,
                                      MB_OKCANCEL | MB_ICONINFORMATION);
  if (answer != IDOK || !view.IsAlive() || !MayAdd()) return;

  ILocalDataMgr* dataMgr = GetLocalDataMgr();
  if (dataMgr && !WarnIfDataMgrBusy(*dataMgr)) AddFileToWhiteList(*dataMgr, path);
}

int CAlarmWhite::AddtoWhiteList() {
  ILocalDataMgr* dataMgr = GetLocalDataMgr();
  if (!dataMgr) return 1;
  if (!GetList() || !MayAdd()) return 0;

  std::vector<ListRow> rows;
  GetList()->GetCheckedRows(rows);
  const auto count = static_cast<int>(rows.size());
  if (count == 0 || count > kMaxFilesAtOnce) {
    const CString refusal =
        count == 0 ? CString(L"请选择需要追加到白名单的日志！")
                   : FormatText(L"选择的内容太多，已选择%d条，最多%d条！", count, kMaxFilesAtOnce);
    ShowUiMessageBox(nullptr, refusal, kCaptionAlarms, MB_ICONEXCLAMATION);
  } else if (!WarnIfDataMgrBusy(*dataMgr)) {
    std::vector<CString> paths;
    for (const ListRow& row : rows)
      paths.push_back(row[kAlarmPathCell]);
    AddFilesToWhiteList(*dataMgr, paths, GetOwner());
  }
  return 0;
}
