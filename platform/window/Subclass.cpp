#include "platform/window/Subclass.h"

#include "platform/window/Handles.h"

namespace {

// The numbers that every version of the common controls exports these by.
constexpr WORD kSetWindowSubclass = 410;
constexpr WORD kRemoveWindowSubclass = 412;
constexpr WORD kDefSubclassProc = 413;

// Loaded at the first look, for the life of the process.
HMODULE GetCommonControls() {
  static const HMODULE library = LoadLibraryW(L"comctl32.dll");
  return library;
}

template <class Function>
Function* FindInCommonControls(WORD ordinal) {
  return GetExport<Function>(GetCommonControls(), MAKEINTRESOURCEA(ordinal));
}

}  // namespace

bool AttachSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
  static auto* const attach = FindInCommonControls<decltype(SetWindowSubclass)>(kSetWindowSubclass);
  return attach && attach(window, procedure, id, data);
}

void DetachSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
  static auto* const detach =
      FindInCommonControls<decltype(RemoveWindowSubclass)>(kRemoveWindowSubclass);
  if (detach) detach(window, procedure, id);
}

// Reached only through a subclass that was attached, so the function is there.
LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static auto* const next = FindInCommonControls<decltype(DefSubclassProc)>(kDefSubclassProc);
  return next(window, message, wParam, lParam);
}
