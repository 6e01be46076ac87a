#include "tests/support/MainWindowFixture.h"

#include <ctime>

#include "app/Run.h"
#include "app/Views.h"
#include "host/HostSettingHolder.h"
#include "host/SignInState.h"
#include "tests/support/Toolkit.h"
#include "ui/UiSession.h"

void MainWindowFixture::SetUp() {
  if (g_pSharedMemory) return;
  StartToolkit();
  RegisterViews();
  ASSERT_TRUE(OpenRudozoSharedMemory());
}

void MainWindowFixture::TearDown() {
  m_main.reset();
  // The window leaves its quit message, and a filter that would hide a crash of a later test.
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
    DispatchMessageW(&message);
  SetUnhandledExceptionFilter(nullptr);

  SetLogonUser(nullptr);
  ClearOtpUser();
  UiSession::Instance().SetUserName(L"");
  PublishSignedInUser(RudozoSharedInfo::kNobody);
}

void MainWindowFixture::Open(const wchar_t* account) {
  if (account) {
    ILogonUser* user = nullptr;
    ASSERT_TRUE(GetHostSetting()->GetUserByName(account, &user));
    SetLogonUser(user);
    UiSession::Instance().SetUserName(account);
    PublishSignedInUser(user->GetUserId());
  }
  m_main = std::make_unique<CMainDlg>();
  ASSERT_TRUE(m_main->Create(nullptr));
  ShowWindow(*m_main, SW_SHOW);
}

void MainWindowFixture::LetIdleTimePass(int seconds) {
  g_tLastMouseMove = _time64(nullptr) - seconds;
  m_main->CheckIdleLock();
}

HWND MainWindowFixture::FindLoginDialog() const {
  return FindWindowW(WC_DIALOG, L"登录");
}
