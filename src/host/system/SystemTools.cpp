#include "host/system/SystemTools.h"

#include <exdisp.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "host/system/Process.h"
#include "platform/window/ComPtr.h"

BOOL FileExists(const CString& path) {
  return !path.IsEmpty() && PathFileExistsW(path);
}

BOOL ExistsModuleRelative(HMODULE module, const wchar_t* path) {
  wchar_t resolved[1024];
  return ResolveModuleRelativePath(module, path, resolved, std::size(resolved)) &&
         PathFileExistsW(resolved);
}

BOOL ExpandShortPath(const wchar_t* path, wchar_t* out, DWORD chars) {
  const DWORD length = CString(path).Find(L'~') >= 0 ? GetLongPathNameW(path, out, chars) : 0;
  return length > 0 && length < chars;
}

CString FileNameFromPath(const CString& path, BOOL keepExtension) {
  const CString name = path.Mid(path.ReverseFind(L'\\') + 1);
  const int point = name.ReverseFind(L'.');
  return keepExtension || point < 0 ? name : name.Left(point);
}

BOOL CreateDirectoryPath(const CString& path, BOOL includeLast) {
  const std::wstring_view text = path.View();
  for (size_t end = 0; (end = text.find_first_of(L"\\/", end)) != text.npos;) {
    CreateDirectoryW(CString(text.substr(0, ++end)), nullptr);
  }
  if (includeLast) CreateDirectoryW(path, nullptr);
  return PathIsDirectoryW(path) != FALSE;
}

BOOL ForceDeleteFile(const CString& path) {
  if (DeleteFileW(path) || !FileExists(path)) return TRUE;
  if (PathIsDirectoryW(path)) return FALSE;
  SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(path) || MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

CString FormatSizeText(UINT64 bytes) {
  constexpr int kMaxLength = 9;
  constexpr double kStep = 1024;
  if (bytes <= kStep) return FormatText(L"%I64d B", bytes);

  double size = static_cast<double>(bytes) / kStep;
  const wchar_t* unit = L"KB";
  for (const wchar_t* larger : {L"MB", L"GB"}) {
    if (size <= kStep) break;
    size /= kStep;
    unit = larger;
  }
  CString text;
  for (int decimals = 2; decimals >= 0; --decimals) {
    text.Format(L"%.*f %s", decimals, size, unit);
    if (text.GetLength() <= kMaxLength) break;
  }
  return text;
}

BOOL MakeGuidString(wchar_t* out, int chars) {
  GUID id;
  if (!out || chars < 64 || FAILED(CoCreateGuid(&id))) return FALSE;
  const BYTE* tail = id.Data4;
  return CopyWhole(
      FormatText(L"{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2,
                 id.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]),
      out, chars);
}

void PumpMessages(int rounds) {
  for (MSG message; rounds-- > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

BOOL ShowFileProperties(const CString& path) {
  constexpr ULONG kMask = 0x100C;  // Holds SEE_MASK_INVOKEIDLIST, which the verb needs.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = kMask;
  info.lpVerb = L"properties";
  info.lpFile = path;
  info.nShow = SW_SHOW;
  return FileExists(path) && ShellExecuteExW(&info);
}

HRESULT FindDesktopFolderView(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;

  CComPtr<IShellWindows> windows;
  HRESULT result = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                    IID_IShellWindows, windows.PutVoid());
  if (FAILED(result)) return result;

  VARIANT anywhere{};
  long window = 0;
  CComPtr<IDispatch> desktop;
  windows->FindWindowSW(&anywhere, &anywhere, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                        desktop.Put());
  const auto services = QueryAs<IServiceProvider>(desktop);
  if (!services) return E_FAIL;

  CComPtr<IShellBrowser> browser;
  CComPtr<IShellView> view;
  result = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid());
  if (SUCCEEDED(result)) result = browser->QueryActiveShellView(view.Put());
  return FAILED(result) ? result : view->QueryInterface(iid, out);
}

HRESULT GetDesktopAutomationObject(IShellView* view, REFIID iid, void** out) {
  if (!view || !out) return E_INVALIDARG;
  *out = nullptr;

  CComPtr<IDispatch> background;
  HRESULT result = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid());
  if (FAILED(result)) return result;

  const auto folderView = QueryAs<IShellFolderViewDual>(background);
  CComPtr<IDispatch> application;
  result = folderView ? folderView->get_Application(application.Put()) : E_NOINTERFACE;
  return FAILED(result) ? result : application->QueryInterface(iid, out);
}
