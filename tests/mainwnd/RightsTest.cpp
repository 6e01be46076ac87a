// A role that the services give or take away reaches what is open at once, without a new showing.
#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/Journey.h"
#include "tests/support/ListDialog.h"
#include "tests/support/MainWindowFixture.h"
#include "whitelist/ProgramWhiteListPage.h"

namespace {

using enum CProgramWhiteListPage::ElementId;

class Rights : public MainWindowFixture {
 protected:
  void SetRole(DWORD role) {
    ASSERT_TRUE(SettingsStore().SetRole(kAccount, role));
    SendMessageW(*m_main, UM_USER_CHANGED, 0, 0);
  }

  // The tests of this file share the account.
  void OpenWithEveryRole() {
    if (!SettingsStore().SetRole(kAccount, kEveryRole)) AddAccount(kAccount, kEveryRole);
    Open(kAccount);
  }

  static constexpr const wchar_t* kAccount = L"值班员";
  static constexpr DWORD kEveryRole = 0x1F;
};

TEST_F(Rights, FollowAChangedRoleOnThePageOnShowAndInTheOpenLibraryManager) {
  OpenWithEveryRole();
  ASSERT_TRUE(GetElement(*m_main, kScanButton).enabled);
  ClickElement(*m_main, kConfigTab);
  ClickElement(*m_main, kCommandOpenWhiteListManager);
  const ListDialog manager(FindWindowW(nullptr, L"白名单库管理"));
  ASSERT_TRUE(IsWindowVisible(manager));
  ASSERT_TRUE(manager[kApplyButton].enabled);

  for (const auto& [role, allowed] : {std::pair{DWORD{kRoleAlarms}, false}, {kEveryRole, true}}) {
    SCOPED_TRACE(role);
    SetRole(role);
    EXPECT_EQ(GetElement(*m_main, kScanButton).enabled, allowed);
    EXPECT_EQ(GetElement(*m_main, kProtectSelector).enabled, allowed);
    for (const LibraryElement button : {kImportButton, kApplyButton, kTrustButton}) {
      EXPECT_EQ(manager[button].enabled, allowed) << button;
    }
    EXPECT_TRUE(manager[kShowButton].enabled);
  }
}

TEST_F(Rights, FollowAChangedRoleInTheAlarmViewOnShow) {
  constexpr int kAddCheckedButton = 10033;
  OpenWithEveryRole();
  ClickElement(*m_main, kAlarmTab);
  ASSERT_TRUE(GetElement(*m_main, kAddCheckedButton).exposed);
  ASSERT_TRUE(GetElement(*m_main, kAddCheckedButton).enabled);

  SetRole(kRoleProtection);
  EXPECT_FALSE(GetElement(*m_main, kAddCheckedButton).enabled);
  SetRole(kRoleAlarms);
  EXPECT_TRUE(GetElement(*m_main, kAddCheckedButton).enabled);
}

}  // namespace
