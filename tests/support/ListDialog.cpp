#include "tests/support/ListDialog.h"

namespace {

BOOL CALLBACK CollectUsableWindow(HWND window, LPARAM windows) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
  }
  return TRUE;
}

}  // namespace

std::set<HWND> GetUsableWindows(DWORD thread) {
  std::set<HWND> windows;
  EnumThreadWindows(thread, CollectUsableWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<ShownRow> ListDialog::GetRows() const {
  std::vector<ShownRow> rows;
  int cellDepth = INT_MAX;  // While outside a row.
  for (const ElementInfo& element : GetElements(m_hWnd)) {
    if (element.id == kRowBox) {
      rows.push_back({{element.text}, element.check != 0});
      cellDepth = element.depth - 1;
    } else if (element.depth < cellDepth) {
      cellDepth = INT_MAX;
    } else if (element.depth == cellDepth) {
      rows.back().cells.push_back(element.text);
    } else if (element.id == kTrustBox) {
      rows.back().trusted = element.check != 0;
    }
  }
  return rows;
}

CString ListDialog::GetNumbers() const {
  const std::vector<ShownRow> rows = GetRows();
  if (rows.empty()) return {};
  const int first = _wtoi(rows[0].cells[0]);
  int next = first;
  for (const ShownRow& row : rows) {
    if (_wtoi(row.cells[0]) != next++) return L"?";
  }
  return FormatText(L"%d-%d", first, next - 1);
}
