#include "standins/servicectl/Accounts.h"

#include "sdk/HostSetting.h"
#include "standins/common/Crypto.h"
#include "standins/common/Standin.h"
#include "standins/hostsetting/SettingsStore.h"
#include "standins/servicectl/Command.h"

namespace {

constexpr DWORD kEveryRole = 0x1 | kRoleProtection | kRoleWhiteList | kRoleAlarms | kRoleDevices;
constexpr size_t kRandomPasswordBytes = 8;

// What the sign-in dialog makes of a password. It refuses one that the code page cannot hold,
// which would come out as "?" or look-alikes and be the same as another password.
CString Digest(const CString& password) {
  const auto bytes = ToMultiByteExactly(password.View(), CP_THREAD_ACP);
  Require(bytes.has_value(),
          L"the password has characters that the system's code page cannot hold, which would "
          L"stand for any others there: choose one of its characters only");
  return FromUtf8(ToHex(Md5(*bytes)));
}

// Passwords never come as arguments, which every process can read. Calls store(digest).
template <class Store>
void StorePassword(const CString& account, const wchar_t* variable, Store store) {
  const CString given = GetEnvironmentText(variable);
  const CString password =
      given.IsEmpty() ? FromUtf8(ToHex(RandomBytes(kRandomPasswordBytes))) : given;
  store(Digest(password));
  if (given.IsEmpty()) {
    PrintLine(FormatText(L"The password of %s is %s (it is not shown again).", account, password));
  }
}

void RequireChanged(bool changed, const CString& account) {
  Require(changed, L"no such account: " + account);
  SignalEvent(kUsersChangedEvent);
}

void AddAccount(const CString& name, DWORD role, const wchar_t* passwordVariable) {
  // The sign-in trims what is typed, so nobody could enter such a name.
  Require(!name.IsEmpty() && name == CString(name).Trim(),
          L"a name cannot start or end with a blank");
  StorePassword(name, passwordVariable, [&](const CString& digest) {
    Require(SettingsStore().AddAccount(name, role, digest), L"the account exists: " + name);
  });
  SignalEvent(kUsersChangedEvent);
}

const Command kAdd(
    L"user add", L"NAME ROLE",
    L"Adds an account with the password in MARVOLT_PASSWORD, or a random one. ROLE is a sum of\r\n"
    L"    1 (logs), 2 (scan and mode), 4 (white list), 8 (alarms) and 16 (devices).",
    [](const Arguments& args) { AddAccount(args[0], ParseNumber(args[1]), L"MARVOLT_PASSWORD"); });

const Command kPassword(L"user password", L"NAME",
                        L"Sets the password in MARVOLT_PASSWORD, or a random one.",
                        [](const Arguments& args) {
                          StorePassword(args[0], L"MARVOLT_PASSWORD", [&](const CString& digest) {
                            RequireChanged(SettingsStore().SetPassword(args[0], digest), args[0]);
                          });
                        });

const Command kRole(L"user role", L"NAME ROLE", L"Changes an account's role.",
                    [](const Arguments& args) {
                      RequireChanged(SettingsStore().SetRole(args[0], ParseNumber(args[1])),
                                     args[0]);
                      SignalEvent(kUsersChangedEvent);
                    });

const Command kDelete(L"user delete", L"NAME", L"Deletes an account.", [](const Arguments& args) {
  RequireChanged(SettingsStore().DeleteAccount(args[0]), args[0]);
  SignalEvent(kUsersChangedEvent);
});

const Command kList(L"user list", L"", L"Prints each account's id, name and role.",
                    [](const Arguments&) {
                      for (const Account& account : SettingsStore().ListAccounts()) {
                        PrintLine(
                            FormatText(L"%lu\t%s\t%lu", account.id, account.name, account.role));
                      }
                    });

}  // namespace

void CreateFirstAccount() {
  if (SettingsStore().ListAccounts().empty()) {
    AddAccount(L"sysadmin", kEveryRole, L"MARVOLT_ADMIN_PASSWORD");
  }
}
