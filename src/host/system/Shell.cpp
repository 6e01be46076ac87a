#include "host/system/Shell.h"

#include <commdlg.h>
#include <shlobj.h>

#include "host/Paths.h"
#include "host/system/Process.h"
#include "platform/window/ComPtr.h"
#include "platform/window/File.h"
#include "platform/window/Window.h"

HWND g_hMainWnd = nullptr;

BOOL ShowInExplorer(const wchar_t* path, BOOL select) {
  wchar_t system[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, SHGFP_TYPE_CURRENT, system))) {
    return FALSE;
  }
  const CString explorer = CombinePath(GetParentPath(system), L"explorer.exe");
  const CString commandLine = MakeExplorerCommandLine(explorer, path, select);
  return !commandLine.IsEmpty() && StartProcess(explorer, commandLine, SW_SHOW);
}

CString MakeExplorerCommandLine(const CString& explorer, const CString& path, BOOL select) {
  if (path.IsEmpty() || path.Find(L'"') >= 0) return {};
  return FormatText(L"%s  %s\"%s\"", explorer, CString(select ? L"/select, " : L""), path);
}

HRESULT ResolveShortcut(const wchar_t* linkPath, wchar_t* out, int outChars) {
  CComPtr<IShellLinkW> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.PutVoid());
  if (FAILED(result)) return result;

  const auto file = QueryAs<IPersistFile>(link);
  result = file ? file->Load(linkPath, STGM_READ) : E_NOINTERFACE;
  return FAILED(result) ? result : link->GetPath(out, outChars, nullptr, SLGP_RAWPATH);
}

namespace {

// The system's file picker, as GetOpenFileNameW. Its library pulls in the printing ones, whose
// start-up is slow, so it is loaded from the system folder when a picker first opens. FALSE also
// when the library cannot be loaded.
BOOL PickFileToOpen(OPENFILENAMEW* request) {
  static const HMODULE library = LoadLibraryW(GetSystemSubPath(L"comdlg32.dll"));
  auto* const pick = GetExport<BOOL WINAPI(OPENFILENAMEW*)>(library, "GetOpenFileNameW");
  return pick && pick(request);
}

}  // namespace

CString BrowseForFile(const FilePicker& picker, HWND owner) {
  return FillText(picker.capacity, [&](wchar_t* out) {
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = picker.filter;
    request.lpstrFile = out;
    request.nMaxFile = picker.capacity;
    request.lpstrDefExt = picker.defaultExtension;
    request.Flags = picker.flags;
    if (!PickFileToOpen(&request)) *out = L'\0';
  });
}

CString BrowseForFile(const wchar_t* filter, HWND owner) {
  constexpr int kLongPathCapacity = 4096;
  return BrowseForFile(
      {.filter = filter,
       .flags = OFN_EXPLORER | OFN_NODEREFERENCELINKS | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
       .capacity = kLongPathCapacity},
      owner);
}

namespace {

// Called by the system on the picker's thread. Left alone, the picker opens at its owner's top-left
// corner.
int CALLBACK CenterFolderPicker(HWND picker, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED) CWindow(picker).CenterWindow();
  return 0;
}

}  // namespace

CString BrowseForFolder(const CString& title, HWND owner) {
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  info.lpfn = CenterFolderPicker;

  const Unique<LPITEMIDLIST, &CoTaskMemFree> chosen(SHBrowseForFolderW(&info));
  return FillText(MAX_PATH, [&](wchar_t* out) {
    if (!chosen || !SHGetPathFromIDListW(chosen.get(), out)) *out = L'\0';
  });
}

CString BrowseForFolderOwnedByMain(const CString& title) {
  return BrowseForFolder(title, g_hMainWnd);
}
