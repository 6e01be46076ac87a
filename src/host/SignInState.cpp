#include "host/SignInState.h"

#include <mutex>

#include "host/HostSettingHolder.h"

CCriticalSection g_recordLock;
ILogonUser* g_pLogonUsr = nullptr;
BOOL g_bOtpLogin = FALSE;
CString g_strOtpUser;

void SetLogonUser(ILogonUser* user) {
  const std::scoped_lock lock(g_recordLock);
  g_pLogonUsr = user;
}

void SetOtpUser(const CString& name) {
  const std::scoped_lock lock(g_recordLock);
  g_bOtpLogin = TRUE;
  g_strOtpUser = name;
}

void ClearOtpUser() {
  const std::scoped_lock lock(g_recordLock);
  g_bOtpLogin = FALSE;
  g_strOtpUser.Empty();
}

void PublishSignedInUser(DWORD userId) {
  constexpr DWORD kViewSize = 16;
  if (!g_pSharedMemory || !g_pSharedMemory->Lock(INFINITE)) return;

  const ScopeExit unlock([] { g_pSharedMemory->Unlock(); });
  g_pSharedMemory->SetView(0, kViewSize);
  if (auto* info = static_cast<RudozoSharedInfo*>(g_pSharedMemory->GetBuffer())) {
    info->userId = userId;
  }
}
