/*
 * Builds the text that describes one alarm and shows it in a child dialog. Open stores the text
 * and the main window, BindElements fills the edit box, and the dialog is registered with the main
 * window from OnOpened until OnDestroyed.
 */
#include "logs/WhiteListDetailsDlg.h"

#include "logs/ProgramDetail.h"
#include "res/resource.h"

namespace {

constexpr int kIdTextEdit = 10503;
constexpr int kIdCloseButton = 10504;
constexpr int kIdTextArea = 10505;

}  // namespace

CString DescribeAlarm(const ListRow& cells, const std::string& detail, ILocalDataMgr* dataMgr) {
  // at() throws if the row has fewer than five cells, so callers must pass a full alarm row.
  CString text = FormatText(L" 序号: %s\n 时间：%s\n 报警次数: %s\n 路径: %s\n 结果: %s\n",
                            cells.at(0), cells.at(1), cells.at(2), cells.at(3), cells.at(4));
  const std::optional<ProgramDetail> program = ProgramDetail::Parse(detail);
  // Detail that cannot be parsed is no error: the five lines from the row stand alone.
  if (!program) return text;

  const auto addLine = [&](const wchar_t* label, const CString& value) {
    if (!value.IsEmpty()) text += FormatText(L" %s: %s\n", label, value);
  };
  addLine(L"父进程", program->parentPath);
  addLine(L"公司名称", program->company);
  addLine(L"产品名称", program->product);
  addLine(L"版本", program->version);
  addLine(L"已追加进白名单", program->DescribeListed(dataMgr));
  return text;
}

CWhiteListDetailsDlg::CWhiteListDetailsDlg()
    : CPlexaDialog({IDD_DETAILS, L"WhiteListDetailsDlg.xml", DialogFrame::kChild, kShowOnly}) {}

void CWhiteListDetailsDlg::Open(IMainWindow& mainWindow, const CString& text) {
  // Both members must be set before OpenOver, since the callbacks of the opening dialog read them.
  // The pointer is not owned and is used again in OnDestroyed, so the main window must outlive the
  // dialog.
  m_pMainWindow = &mainWindow;
  m_text = text;
  OpenOver(mainWindow.GetHwnd());
}

bool CWhiteListDetailsDlg::BindElements() {
  FindAndAdvise(kIdCloseButton);
  SetEditText(GetElementById<IplexaEdit>(Find<IplexaContainer>(kIdTextArea), kIdTextEdit), m_text);
  return true;
}

void CWhiteListDetailsDlg::OnOpened() {
  SetWindowTextW(m_hWnd, L"详情");
  m_pMainWindow->AddChildWnd(m_hWnd);
}

void CWhiteListDetailsDlg::OnDestroyed() {
  m_pMainWindow->RemoveChildWnd(m_hWnd);
}

UINT CWhiteListDetailsDlg::OnElementClick(int id, IDispatch*) {
  if (id == kIdCloseButton) Close();
  return 0;
}

LRESULT CWhiteListDetailsDlg::OnCloseChild(UINT, WPARAM, LPARAM, BOOL&) {
  Close();
  return 0;
}
