#include "tests/support/ListDialog.h"

#include <dlgs.h>
#include <shlobj.h>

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

HWND ClickToOpen(HWND owner, int button) {
  // A dialog ignores its buttons until its page has come, and an empty page cannot be seen to come.
  constexpr DWORD kAgainAfterMs = 5000;
  EXPECT_TRUE(WaitUntil([&] {
    ClickElement(owner, button);
    return WaitUntil([&] { return !IsWindowEnabled(owner); }, kAgainAfterMs);
  }));
  HWND above = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (const HWND window : GetUsableWindows(GetWindowThreadProcessId(owner, nullptr))) {
      if (GetWindow(window, GW_OWNER) == owner) above = window;
    }
    return above != nullptr;
  }));
  return above;
}

void Pick(const ListDialog& dialog, int button, const CString& file) {
  const HWND picker = ClickToOpen(dialog, button);
  for (const int name : {edt1, cmb13}) {
    SendDlgItemMessageW(picker, name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.GetString()));
  }
  PostMessageW(picker, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));
}

CString GetDesktop() {
  return FillText(MAX_PATH, [](wchar_t* out) {
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, out);
  });
}
