#include "tests/engine/EngineDialog.h"

EngineDialog::EngineDialog(const std::string& content, const std::string& resources)
    : CDialogImpl(IDD_INPUT), m_file(WorkPath(L"Layout.xml")) {
  StartToolkit();
  WriteTestFile(m_file, "<Layout><Resources>" + resources + "</Resources><Window size='400,300'>" +
                            content + "</Window></Layout>");
}

void EngineDialog::Open() {
  Create(nullptr);
  ShowWindow(m_hWnd, SW_SHOW);
  SetForegroundWindow(m_hWnd);
  PumpPendingMessages();
}

int EngineDialog::FocusedId() const {
  const std::vector<ElementInfo> elements = GetElements(m_hWnd);
  const auto focused = std::ranges::find(elements, true, &ElementInfo::focused);
  return focused == elements.end() ? 0 : focused->id;
}

bool EngineDialog::Shows(POINT point, COLORREF color) const {
  return WaitUntil([&] { return GetScreenPixel(m_hWnd, point) == color; }, kPatienceMs / 4);
}

void EngineDialog::AdviseTree(IplexaElement* element) {
  if (GetElementId(element)) m_adviser.Advise(element, this);
  for (int index = 0; const auto child = GetChildElement(element, index); ++index) {
    AdviseTree(child);
  }
}

BOOL EngineDialog::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM,
                                        LRESULT& result) {
  if (message == WM_INITDIALOG) {
    EXPECT_TRUE(m_content.Load(m_file, m_hWnd));
    AdviseTree(m_content.root);
    m_content.Show(kShowAndFocus);
    CenterWindow();
    result = TRUE;
  } else if (message == WM_DESTROY) {
    m_adviser.UnadviseAll();
    m_content = {};
  } else if (message == WM_CLOSE) {
    Note("close");
  } else if (message == WM_COMMAND) {
    Note("command " + std::to_string(LOWORD(wParam)));
  } else if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    Note("ok");
  } else {
    return FALSE;
  }
  return TRUE;
}

UINT EngineDialog::OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) {
  const int id = GetElementId(sender);
  if (message == WM_COMMAND) Note("click " + std::to_string(wParam));
  if (message == WM_KEYDOWN) Note("enter " + std::to_string(id));
  // A copy, because the handler may destroy this object.
  if (const auto handler = onEvent) handler(message, id, lParam);
  return 0;
}

LONG EngineDialog::OnElementEvent2(UINT state, UINT, IDispatch* sender) {
  if ((state & kStateSelected) && onSelected) onSelected(GetElementId(sender));
  return 0;
}
