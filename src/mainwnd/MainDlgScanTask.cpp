// The block through which the client's processes follow the console's scan. Without it the window
// behaves as if no such scan ran.
#include "host/log/MyLog.h"
#include "mainwnd/MainDlg.h"
#include "platform/window/SecurityAttributes.h"
#include "ui/engine/Resources.h"

namespace {

// The system, administrators and interactive users, and nobody else.
constexpr wchar_t kShareAccess[] = L"D:P(A;OICI;GA;;;SY)(A;OICI;GA;;;BA)(A;OICI;GA;;;IU)";

template <class... Args>
void LogLock(const wchar_t* format, const Args&... args) {
  LogTrace(CString(L"CProgramWhiteListPage::LockSharedFileMap() ") + format, args...);
}

}  // namespace

// The members that hold the block are set only once everything exists. Until then the mapping and
// the view belong to locals, so a failure at any step frees them, and m_hLockShareFileMap stays
// null, which makes LockSharedFileMap return false.
void CMainDlg::InitSharedInfo() {
  SecurityAttributes security(kShareAccess);
  // INVALID_HANDLE_VALUE backs the block with the paging file. If another process has already
  // created the name, the call opens that block and still succeeds.
  UniqueHandle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, security.Get(), PAGE_READWRITE, 0,
                                          ScanningTaskShare::kSize, ScanningTaskShare::kName));
  if (!mapping) {
    return LogTrace(L"CMainDlg::InitSharedInfo() CreateFileMapping failed, error code:%d...",
                    GetLastError());
  }
  UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
  if (!view) {
    return LogTrace(L"CMainDlg::InitSharedInfo() MapViewOfFile failed, error code:%d...",
                    GetLastError());
  }
  // FALSE means that the creator does not start out as the owner; this window has to lock like
  // everyone else.
  m_hLockShareFileMap.reset(CreateMutexW(security.Get(), FALSE, ScanningTaskShare::kMutexName));
  if (!m_hLockShareFileMap) {
    return LogTrace(L"CDoScan::LockSharedFileMap() CreateMutex() failed, error code:%d....",
                    GetLastError());
  }
  m_hShareMapping = std::move(mapping);
  m_pScanningInfo = std::move(view);
}

ScanningTaskShare* CMainDlg::GetScanningInfo() {
  return static_cast<ScanningTaskShare*>(m_pScanningInfo.get());
}

// Its holders only read or set a field, so the wait has no time-out.
bool CMainDlg::LockSharedFileMap() {
  if (!m_hLockShareFileMap) {
    LogLock(L"parameter error, m_hLockShareFileMap=NULL....");
    return false;
  }
  LogLock(L"start wait for LockShareFileMap....");
  switch (WaitForSingleObject(m_hLockShareFileMap.get(), INFINITE)) {
    case WAIT_OBJECT_0:
      LogLock(L"WaitForSingleObject return WAIT_OBJECT_0....");
      return true;
    case WAIT_ABANDONED:  // Whoever ran the task has died.
      // The wait has still given this thread the mutex, so the result is true and an unlock must
      // follow. The block is cleared because the dead owner may have left it half written.
      if (ScanningTaskShare* share = GetScanningInfo()) {
        *share = {};
      } else {
        LogLock(L"pScanningInfo=NULL....");
      }
      LogLock(L"WaitForSingleObject return WAIT_ABANDONED....");
      return true;
    case WAIT_TIMEOUT:
      LogLock(L"WaitForSingleObject return WAIT_TIMEOUT....");
      return false;
    default:
      LogLock(L"WaitForSingleObject return WAIT_FAILED, error code:%d....", GetLastError());
      return false;
  }
}

// Call it on the thread that locked: Windows lets only the owner release a mutex, and each
// successful lock needs its own release.
void CMainDlg::UnlockSharedFileMap() {
  if (m_hLockShareFileMap) ReleaseMutex(m_hLockShareFileMap.get());
}

bool CMainDlg::WarnIfServerScanning() {
  {
    // The braces end this object's life before the message box opens. The box stays until the user
    // closes it, and a waiter in LockSharedFileMap has no time-out.
    const ScanTaskLock lock(*this);
    const ScanningTaskShare* share = lock.GetShare();
    if (!share || share->status != ScanningTaskShare::kRunning) return false;
  }
  ShowUiMessageBox(nullptr, GetResourceString(L"IDS_SERVER_SCANNING_TIP"),
                   GetResourceString(L"IDS_MESSAGE_TIP"), MB_ICONEXCLAMATION);
  return true;
}
