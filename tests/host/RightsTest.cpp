#include "host/Rights.h"

#include "sdk/HostSetting.h"
#include "tests/support/Test.h"

namespace {

constexpr Right kRights[] = {Right::kSignedIn, Right::kProtection, Right::kWhiteList,
                             Right::kAlarms, Right::kDevices};
constexpr DWORD kRoleBits[] = {0, kRoleProtection, kRoleWhiteList, kRoleAlarms, kRoleDevices};
constexpr DWORD kEveryRole = 0x1F;

using Allowed = std::vector<bool>;  // In the order of kRights.

Allowed Ask(const Console& console) {
  Allowed allowed;
  for (const Right right : kRights)
    allowed.push_back(IsAllowed(right, console));
  return allowed;
}

TEST(Rights, NeedAnUnlockedWindowSomebodySignedInAndTheRoleOrAOneTimePasswordWhereThatWillDo) {
  const struct {
    const char* who;
    Console console;
    Allowed allowed;
  } cases[] = {
      {"nobody", {false, std::nullopt, false}, {false, false, false, false, false}},
      {"an account without a role", {false, 0, false}, {true, false, false, false, false}},
      {"an account with every role", {false, kEveryRole, false}, {true, true, true, true, true}},
      {"a one-time password", {false, std::nullopt, true}, {true, false, true, true, false}},
      {"the lock over every role", {true, kEveryRole, false}, {false, false, false, false, false}},
      {"the lock over a one-time password",
       {true, std::nullopt, true},
       {false, false, false, false, false}},
  };
  for (const auto& [who, console, allowed] : cases) {
    EXPECT_EQ(Ask(console), allowed) << who;
  }
}

TEST(Rights, EachRoleBitGivesItsOwnRightAndNoOther) {
  for (size_t bit = 1; bit < std::size(kRoleBits); ++bit) {
    Allowed only(std::size(kRights), false);
    only[0] = only[bit] = true;
    EXPECT_EQ(Ask({false, kRoleBits[bit], false}), only) << kRoleBits[bit];

    Allowed allBut(std::size(kRights), true);
    allBut[bit] = false;
    EXPECT_EQ(Ask({false, kEveryRole & ~kRoleBits[bit], false}), allBut) << kRoleBits[bit];
  }
}

}  // namespace
