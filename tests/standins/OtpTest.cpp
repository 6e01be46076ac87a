#include <ctime>

#include "host/HostSettingHolder.h"
#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/Test.h"

namespace {

class Otp : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadHostSetting(&HostSettingHolder::Instance()));
    m_otp = GetSubInterface<IOtpVerifier>(GetHostSetting());
    ASSERT_TRUE(m_otp);
    m_otp->Commit(Displayed());
  }
  void TearDown() override { SettingsStore().Set(kOtpSignInSetting, kOtpSignInSetting.initial); }

  CString Displayed() {
    return FillText(30, [&](wchar_t* code) { EXPECT_TRUE(m_otp->GetCode(code, 30)); });
  }

  UniqueSubInterface<IOtpVerifier> m_otp;
};

TEST_F(Otp, SignsInOnceAndOnlyAfterAnAdministratorAllowedIt) {
  const CString code = Displayed();
  EXPECT_EQ(m_otp->Login(L"visitor", code), 0);

  ServiceCtl(L"set otp-sign-in 1");
  EXPECT_EQ(Displayed(), code);
  EXPECT_EQ(m_otp->Login(L"visitor", code.Left(11)), 0);
  EXPECT_EQ(m_otp->Login(L"visitor", code), 1);
  EXPECT_EQ(m_otp->Login(L"visitor", code), 0);
  EXPECT_EQ(m_otp->Login(L"visitor", L""), 0);
  EXPECT_NE(Displayed(), code);
}

TEST_F(Otp, ExpiresAfterADayAndWhenTheClockIsSetBack) {
  SettingsStore().Set(kOtpSignInSetting, 1);
  for (const int64_t age : {OneTimeCode::kLifeSeconds, int64_t{-3600}}) {
    const CString stale = SettingsStore().IssueCode(_time64(nullptr) - age).text;
    EXPECT_EQ(m_otp->Login(L"visitor", stale), 0);
    const CString fresh = Displayed();
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(m_otp->Login(L"visitor", fresh), 1);
  }
}

TEST_F(Otp, TheCurrentCodeIsTheDisplayedOneUntilItIsCommitted) {
  wchar_t current[20] = {};
  DWORD issued = 0;
  EXPECT_FALSE(m_otp->GetCurrentCode(current, 20, &issued));

  const CString code = Displayed();
  ASSERT_TRUE(m_otp->GetCurrentCode(current, 20, &issued));
  EXPECT_EQ(code, current);
  EXPECT_FALSE(m_otp->Commit(L"another"));
  EXPECT_TRUE(m_otp->Commit(code));
  EXPECT_FALSE(m_otp->GetCurrentCode(current, 20, &issued));
}

}  // namespace
