// The library manager, or one of its dialogs, as a user sees it: in this process or in another.
#pragma once

#include <set>

#include "tests/support/Input.h"

enum LibraryElement : int {
  kShowButton = 10053,
  kImportButton = 10054,
  kExportButton = 10055,
  kAppendButton = 10056,
  kApplyButton = 10057,
  kSearchButton = 10058,
  kExceptionsButton = 10059,
  kTrustButton = 10060,
  kTraceButton = 10063,
  kInputEdit = 10205,
  kInputOk = 10206,
  kFileNameBox = 10301,
  kExtensionBox = 10302,
  kFullPathBox = 10303,
  kAddFileButton = 10605,
  kAddFolderButton = 10606,
  kDeleteButton = 10607,
  kAddPathButton = 10610,
  kRowBox = 30012,
  kCheckAllBox = 30014,
  kPage1 = 30021,
  kPage2 = 30022,
  kPage3 = 30023,
  kTrustBox = 30034,
};

struct ShownRow {
  const CString& GetPath() const { return cells.at(3); }

  std::vector<CString> cells;  // The first is the row's number.
  bool checked = false;
  bool trusted = false;
};

class ListDialog {
 public:
  explicit ListDialog(HWND window = nullptr) : m_hWnd(window) {}

  operator HWND() const { return m_hWnd; }

  // `row` counts the elements with that id.
  void Click(int id, size_t row = 0) const { ClickElement(m_hWnd, id, static_cast<int>(row)); }
  ElementInfo operator[](LibraryElement id) const { return GetElement(m_hWnd, id); }

  std::vector<ShownRow> GetRows() const;
  // As "101-200"; empty without rows, and "?" when they are not numbered one after the other.
  CString GetNumbers() const;

 private:
  HWND m_hWnd;
};

// The thread's windows that a user could work in.
std::set<HWND> GetUsableWindows(DWORD thread = GetCurrentThreadId());

// Returns the window that the button opens, once that takes input.
HWND ClickToOpen(HWND owner, int button);

// The folder that the folder picker starts in.
CString GetDesktop();

// Clicks the button and confirms the system's picker: that for a file with the path typed in, or
// that for a folder in the folder it starts in.
void Pick(const ListDialog& dialog, int button, const CString& file = {});
