#include "tests/support/ListWindow.h"

#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"
#include "ui/LiveRequests.h"
#include "ui/engine/Resources.h"

ListWindow::ListWindow() {
  StartToolkit();
  const CString layout = WorkPath(L"ListWindow.xml");
  WriteTestFile(layout, R"(<Layout><Window size="900,620" style="page"/></Layout>)");
  g_pPlexaResource = LoadPlexaResource(layout);
  const RECT rect{20, 20, 920, 640};
  EXPECT_TRUE(m_content.Load(layout, Create(nullptr, &rect)));
  m_content.Show(kShowOnly);
  ShowWindow(m_hWnd, SW_SHOW);
  SetForegroundWindow(m_hWnd);
}

ListWindow::~ListWindow() {
  list.reset();
  DestroyWindow();
}

void ListWindow::MakeList(int style, const std::vector<ListColumn>& columns) {
  list = std::make_unique<CCommonList>();
  list->m_hOwnerWnd = m_hWnd;
  list->SetSelectItemCallback(this);
  EXPECT_TRUE(list->Create(GetRoot(), &kListRect, style));
  list->SetColumns({{L"序号", 70}, {L"时间", 150}, {L"路径", 240}}, columns);
  m_frame = GetChildElement(GetRoot(), GetChildCount(GetRoot()) - 1);
}

void ListWindow::Fill(int count, int first) {
  list->DeleteAllRows(TRUE);
  for (int row = 0; row < count; ++row)
    list->AddRow(MakeRow(first + row), FALSE, FALSE);
  list->Refresh();
}

ListRow ListWindow::MakeRow(int number) {
  return {FormatText(L"%d", number), FormatText(L"2026-03-14 09:%02d:26", number % 60),
          FormatText(L"C:\\Program Files\\组态软件\\Runtime\\Drivers\\采集服务%d.exe", number)};
}

CComPtr<IplexaContainer> ListWindow::GetRow(int row) const {
  return GetChildElement<IplexaContainer>(GetChildElement(m_frame, 0), row);
}

CComPtr<IplexaElement> ListWindow::GetCell(int row, int column) const {
  return GetChildElement(GetRow(row), column);
}

CComPtr<IplexaElement> ListWindow::GetHeaderCell(int column) const {
  return GetChildElement(GetChildElement(m_frame, 1), column);
}

CString ListWindow::GetShownNumbers() const {
  CString numbers;
  for (int row = 0; GetRow(row); ++row) {
    const auto checkBox = GetChildElement(GetCell(row, 0), 0);
    numbers += GetElementText(checkBox ? checkBox : GetCell(row, 0)) + L" ";
  }
  return numbers.TrimRight();
}

BOOL ListWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
  if (message == UM_LIST_PAGE_CHANGED || message == UM_LIST_PAGE_CHANGED_ALT) {
    postedPages.emplace_back(message, lParam);
    return TRUE;
  }
  if (message != UM_LIST_CHECK_CHANGED && message != UM_LIST_BEFORE_ACTION) return FALSE;
  result = react();
  checks.emplace_back(message, wParam, LiveRequests<ListRow>::Find(lParam).value_or(ListRow()));
  return TRUE;
}

HRESULT ListWindow::OnOperate(int code, const ListRow* row, CCommonList*) {
  const HRESULT answer = react();
  operations.emplace_back(code, *row);
  return answer;
}

HRESULT ListWindow::OnListSelectItem() {
  ++selections;
  return react();
}

int ListWindow::OnPageUpdate(int page) {
  pages.push_back(page);
  return react();
}
