#pragma once

#include <map>
#include <optional>
#include <vector>

#include "standins/common/Database.h"
#include "standins/hostsetting/ConfigFile.h"

struct Account {
  DWORD id;  // Never given to a second account.
  CString name;
  DWORD role;

  auto operator<=>(const Account&) const = default;
};

// A whole number that the host keeps, with its limits.
struct Setting {
  const char* name;
  int initial;
  int min;
  int max;

  bool Allows(int value) const { return value >= min && value <= max; }
};

inline constexpr Setting kWorkModeSetting = {"work-mode", 0, 0, 2};
inline constexpr Setting kIdleLockSetting = {"idle-lock-minutes", 10, 0, 24 * 60};
// Off until an administrator turns it on: anyone at the console can display the code.
inline constexpr Setting kOtpSignInSetting = {"otp-sign-in", 0, 0, 1};
inline constexpr const Setting* kSettings[] = {&kWorkModeSetting, &kIdleLockSetting,
                                               &kOtpSignInSetting};

// Null for a name that no setting has.
const Setting* FindSetting(const CString& name);

bool IsDeviceState(int state);

// The host has at most one at a time.
struct OneTimeCode {
  CString text;
  int64_t issued;  // Seconds since 1970, UTC.

  static constexpr int64_t kLifeSeconds = 24 * 60 * 60;
  // A clock that was set back does not lengthen its life.
  bool IsFresh(int64_t now) const { return now >= issued && now - issued < kLifeSeconds; }
};

// The keys under which the secure USB drive and the classes of devices keep their states.
inline constexpr wchar_t kSecureDriveKey[] = L"*secure-drive";
CString DeviceTypeKey(int type);

// Accounts, settings and device states, shared by HostSetting.dll and servicectl. One thread at a
// time; every operation may throw DatabaseError.
class SettingsStore {
 public:
  SettingsStore();

  // `digest` is what the sign-in makes of the password; only a salted, slow hash of it is kept.
  // These four answer false when the name is taken, or not there.
  bool AddAccount(const CString& name, DWORD role, const CString& digest);
  bool SetPassword(const CString& name, const CString& digest);
  bool SetRole(const CString& name, DWORD role);
  bool DeleteAccount(const CString& name);

  std::vector<Account> ListAccounts();
  std::optional<Account> Authenticate(const CString& name, const CString& digest);

  int Get(const Setting& setting);
  // False for a value beyond the setting's limits.
  bool Set(const Setting& setting, int value);

  std::map<CString, int> GetDeviceStates();
  // All of them or none.
  void SetDeviceStates(const std::map<CString, int>& states);

  // The code that the host holds, however old.
  std::optional<OneTimeCode> GetCode();
  // The same while that is fresh, else a new one in its place.
  OneTimeCode IssueCode(int64_t now);
  // True for only one caller, and only when `text` is the code that the host holds.
  bool UseCode(const CString& text);

  // The key that authenticates this host's configuration files; empty until one has been made.
  std::string GetConfigKey();
  void EnsureConfigKey();

  // All of it, using its code up, or nothing: false unless that is the host's code and still valid.
  bool ApplyConfig(const HostConfig& config, int64_t now);

 private:
  void WriteDeviceStates(const std::map<CString, int>& states);

  Database m_database;
};
