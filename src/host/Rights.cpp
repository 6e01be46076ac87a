#include "host/Rights.h"

#include "host/SignInState.h"

namespace {

struct Need {
  DWORD role;  // Every bit of it; 0 for any account.
  bool otp;    // A one-time-password user may as well.
};

constexpr Need GetNeed(Right right) {
  switch (right) {
    case Right::kSignedIn:
      return {0, true};
    case Right::kProtection:
      return {kRoleProtection, false};
    case Right::kWhiteList:
      return {kRoleWhiteList, true};
    case Right::kAlarms:
      return {kRoleAlarms, true};
    case Right::kDevices:
      return {kRoleDevices, false};
  }
  return {~DWORD{0}, false};  // Nobody holds every bit.
}

}  // namespace

bool IsAllowed(Right right, const Console& console) {
  if (console.locked) return false;
  const Need need = GetNeed(right);
  if (console.role) return (*console.role & need.role) == need.role;
  return console.otp && need.otp;
}

Console GetConsole(bool locked) {
  Console console{.locked = locked, .role = std::nullopt, .otp = g_bOtpLogin != FALSE};
  if (g_pLogonUsr) console.role = g_pLogonUsr->GetRole();
  return console;
}
