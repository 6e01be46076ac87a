// The one-time-password dialog over a host-settings object that counts what it is asked.
#include "host/HostSettingHolder.h"
#include "mainwnd/dialogs/OtpDlg.h"
#include "tests/support/Input.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"

namespace {

constexpr wchar_t kCode[] = L"K7Q2M9";

// Hands out a provider whose answer the test decides; the rest of the settings is never asked.
class CountingSettings final : public IHostSetting3, public IOtpVerifier {
 public:
  int lookups = 0;
  BOOL answer = TRUE;  // What GetCode says, which fills in the code either way.

  BOOL GetSubInterface(int id, void** out) override {
    if (id != IOtpVerifier::kId) return FALSE;
    ++lookups;
    *out = static_cast<IOtpVerifier*>(this);
    return TRUE;
  }
  BOOL GetCode(wchar_t* code, int size) override {
    lstrcpynW(code, kCode, size);
    return answer;
  }

  void Release() override {}
  int Login(const wchar_t*, const wchar_t*) override { return 0; }
  BOOL GetCurrentCode(wchar_t*, int, DWORD*) override { return FALSE; }
  BOOL Commit(const wchar_t*) override { return FALSE; }
  void ReloadConfig() override {}
  BOOL GetWorkMode(int*) override { return FALSE; }
  BOOL SetWorkMode(int) override { return FALSE; }
  BOOL GetDeviceInfo(const wchar_t*, DeviceInfo*) override { return FALSE; }
  BOOL SetDeviceState(const wchar_t*, int) override { return FALSE; }
  BOOL SaveDeviceConfig() override { return FALSE; }
  BOOL GetUserByName(const wchar_t*, ILogonUser**) override { return FALSE; }
  BOOL GetUserById(DWORD, ILogonUser**) override { return FALSE; }
  int Login(const wchar_t*, const wchar_t*, ILogonUser**) override { return 0; }
  BOOL GetIdleLockMinutes(DWORD*) override { return FALSE; }
};

class OtpDialog : public testing::Test {
 protected:
  void SetUp() override {
    StartToolkit();
    ASSERT_TRUE(LoadHostSetting(&holder));
    real = std::exchange(holder.m_pHostSetting, &settings);
  }
  void TearDown() override { holder.m_pHostSetting = real; }

  HostSettingHolder& holder = HostSettingHolder::Instance();
  IHostSetting* real = nullptr;
  CountingSettings settings;
};

// The opening asks for the provider once and believes its answer; a refresh shows what it gets.
TEST_F(OtpDialog, TheFirstPasswordIsShownOnlyWhenTheProviderGaveIt) {
  const MessageRecorder owner(L"Owner");
  COtpDlg& dialog = COtpDlg::GetInstance();
  for (const BOOL answer : {TRUE, FALSE}) {
    SCOPED_TRACE(answer);
    settings.lookups = 0;
    settings.answer = answer;
    ASSERT_TRUE(dialog.OpenOver(owner));
    EXPECT_EQ(settings.lookups, 1);
    EXPECT_EQ(ShowsText(dialog, kCode), answer != FALSE);

    EXPECT_EQ(SendMessageW(dialog, UM_REFRESH_OTP, 0, 0), 0);
    EXPECT_EQ(settings.lookups, 2);
    EXPECT_TRUE(ShowsText(dialog, kCode));
    dialog.Close();
  }
}

}  // namespace
