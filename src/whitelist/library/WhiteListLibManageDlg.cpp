#include "whitelist/library/WhiteListLibManageDlg.h"

#include <algorithm>
#include <vector>

#include "host/log/Records.h"
#include "host/system/OSVersionCheck.h"
#include "res/resource.h"
#include "ui/controls/PlexaContext.h"
#include "whitelist/library/WhiteListManageCtrl.h"

namespace {

enum ElementId : int {
  kTitleId = 10050,
  kContainerId = 10052,
  kShowId = 10053,
  kImportId = 10054,
  kExportId = 10055,
  kAppendId = 10056,
  kApplyId = 10057,
  kSearchId = 10058,
  kExceptionsId = 10059,
  kTrustId = 10060,
  kTraceId = 10063,
};

// Looking needs only a sign-in; the rest change the library or take it out of the host.
constexpr int kButtonsForEverybody[] = {kShowId, kSearchId};
constexpr int kButtonsWithRight[] = {kImportId,     kExportId, kAppendId, kApplyId,
                                     kExceptionsId, kTrustId,  kTraceId};

Right GetButtonRight(int id) {
  return std::ranges::find(kButtonsForEverybody, id) != std::end(kButtonsForEverybody)
             ? Right::kSignedIn
             : Right::kWhiteList;
}

// Called by the system; a list that cannot grow ends the enumeration.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  return CatchAll(FALSE, [&] {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
  });
}

// The dialogs, pickers and boxes above a window, from the top down.
void CloseWindowsAbove(HWND owner) {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (const HWND window : windows) {
    if (GetWindow(window, GW_OWNER) != owner || !IsWindowVisible(window)) continue;
    CloseWindowsAbove(window);
    SendMessageW(window, WM_CLOSE, 0, CLOSE_FOR_LOCK);
  }
}

}  // namespace

CWhiteListLibManageDlg::CWhiteListLibManageDlg(IMainWindow& mainWindow, ILocalDataMgr& dataMgr)
    : CLibraryDialog(IDD_LIB_MANAGE, L"WhiteListLibManageDlg.xml"),
      m_mainWindow(mainWindow),
      m_dataMgr(dataMgr),
      m_pDataMgr4(dynamic_cast<ILocalDataMgr4*>(&dataMgr)),
      m_addFileDlg(*this, dataMgr),
      m_excepDlg(*this, dataMgr),
      m_trustDlg(*this, dataMgr),
      m_searchDlg(*this) {
  if (auto* traceMgr = dynamic_cast<ILocalDataMgr3*>(&dataMgr)) {
    m_pTraceDlg = std::make_unique<COpSetupTrace>(*this, *traceMgr);
  }
}

void CWhiteListLibManageDlg::Open() {
  if (!MayBeShown()) return;
  if (IsWindow()) {
    ApplyUserRights();
    ShowWindow(m_hWnd, SW_SHOW);
    EnableWindow(m_mainWindow.GetHwnd(), FALSE);
  } else if (OpenOver(m_mainWindow.GetHwnd())) {
    BringWindowToTop(m_hWnd);
  }
}

// The buttons come first: without its list the window still searches and opens its dialogs.
bool CWhiteListLibManageDlg::BindElements() {
  for (const int id : kButtonsForEverybody) {
    FindAndAdvise(id);
  }
  for (const int id : kButtonsWithRight) {
    FindAndAdvise(id);
  }
  ApplyUserRights();
  if (GetOsClass() == kOsWindows2000 || GetOsClass() == kOsServer2003) {
    SetElementVisible(Find(kTraceId), FALSE);
  }

  const auto container = Find<IplexaContainer>(kContainerId);
  const auto view = std::dynamic_pointer_cast<CWhiteListManageCtrl>(
      container ? GetPlexaContext()->CreatePageCtrl(kWhiteListViewName, container) : nullptr);
  if (!view) return false;

  m_pView = view;
  m_pProgress = view->GetProgress();
  m_pList = view->GetList();
  m_pList->SetTipColumn(kPathCell);
  m_pList->CreateFooter(container, kPageSize, FALSE, m_hWnd);
  m_pList->m_hOwnerWnd = m_hWnd;
  m_pFooter = m_pList->GetFooter();
  return true;
}

void CWhiteListLibManageDlg::OnOpened() {
  if (m_pList) ResetListAndFooter(kNotifyNothing);
  ForgetChanges();
  SetSearchFields(true, true, true);

  const CString title = LoadText(IDS_LIB_MANAGE);
  SetElementText(Find(kTitleId), title);
  SetWindowTextW(m_hWnd, title);
  m_mainWindow.AddChildWnd(m_hWnd);
}

void CWhiteListLibManageDlg::ApplyUserRights() {
  const bool allowed = MayAct(Right::kWhiteList);
  for (const int id : kButtonsWithRight) {
    SetElementEnabled(Find(id), allowed);
  }
}

bool CWhiteListLibManageDlg::IsLibraryBusy() {
  const wchar_t* reason = GetBusyText(m_dataMgr.GetTaskState());
  if (reason) Tell(reason);
  return reason != nullptr;
}

UINT CWhiteListLibManageDlg::OnElementClick(int id, IDispatch*) {
  // Every button acts on the boxes as the user has left them. Hearing of them may refuse one with
  // a message box, under which the lock may hide the window or the exit close it.
  if (m_pList) m_pList->DeliverCheckReports();
  if (!IsWindowVisible(m_hWnd) || !MayAct(GetButtonRight(id))) return 0;
  if (id == kTraceId && !m_pTraceDlg) {
    Tell(L"LocalDataMgr.dll版本太低，无法使用此功能", kCaptionError, MB_ICONERROR);
    return 0;
  }
  if (IsLibraryBusy()) return 0;

  switch (id) {
    case kShowId:
      OnShowLibrary();
      break;
    case kImportId:
      OnImport();
      break;
    case kExportId:
      OnExport();
      break;
    case kApplyId:
      OnApply();
      break;
    case kAppendId:
      m_addFileDlg.SetMarks(m_appendedMarks);
      m_addFileDlg.OpenOver(m_hWnd);
      break;
    case kSearchId:
      m_searchDlg.OpenOver(m_hWnd);
      break;
    case kExceptionsId:
      m_excepDlg.OpenOver(m_hWnd);
      break;
    case kTrustId:
      m_trustDlg.OpenOver(m_hWnd);
      break;
    case kTraceId:
      m_pTraceDlg->OpenOver(m_hWnd);
      break;
  }
  return 0;
}

void CWhiteListLibManageDlg::OnShowLibrary() {
  if (!m_pList) return;
  LogAction(kLibraryAction, kSucceeded, L"白名单显示列表");
  Search(L"", true, true, true);
}

void CWhiteListLibManageDlg::OnAppendDialogDone(COpDirectoryFileDlg* dialog) {
  if (dialog != &m_addFileDlg) return;
  m_appendedMarks = m_addFileDlg.GetMarks();
  m_appendedCount = m_addFileDlg.GetAppendedCount();
  if (m_appendedCount > 0) {
    LogAction(kLibraryAction, kSucceeded, FormatText(L"白名单追加列表 %d个文件", m_appendedCount));
  }
}

void CWhiteListLibManageDlg::OnCloseRequest(LPARAM reason) {
  if (reason == CLOSE_FOR_LOCK) return HideForLock();
  if (IsLibraryBusy()) return;

  // The child may ask the user first, and may be told to stay.
  const Lifetime::Token window = m_lifetime.GetToken();
  if (m_hChildWnd) SendMessageW(m_hChildWnd, WM_CLOSE, 0, 0);
  if (window.IsAlive() && !m_hChildWnd) Close();
}

// Nothing can refuse the lock. A running task goes on unseen, and is recorded when it ends.
// The main window is enabled once this window is off the screen: until then it holds the main
// window disabled.
void CWhiteListLibManageDlg::HideForLock() {
  CloseWindowsAbove(m_hWnd);
  ShowWindow(m_hWnd, SW_HIDE);
  EnableWindow(m_mainWindow.GetHwnd(), TRUE);
}

LRESULT CWhiteListLibManageDlg::OnForcedClose(UINT, WPARAM, LPARAM, BOOL&) {
  CloseWindowsAbove(m_hWnd);
  Close();
  return 0;
}

void CWhiteListLibManageDlg::OnDestroyed() {
  m_pProgress = nullptr;
  m_pFooter.reset();
  m_pList.reset();
  m_pView.reset();

  // Not at a mere request to close: the fields decide which unchecked files an apply removes.
  SetSearchFields(true, true, true);
  m_dataMgr.ResetListState();
  m_receiver.Discard();

  EnableWindow(m_mainWindow.GetHwnd(), TRUE);
  m_mainWindow.RemoveChildWnd(m_hWnd);
}
