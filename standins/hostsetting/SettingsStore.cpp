#include "standins/hostsetting/SettingsStore.h"

#include "sdk/HostSetting.h"
#include "standins/common/Crypto.h"

namespace {

constexpr int kHashIterations = 100000;
constexpr size_t kSaltSize = 16;

constexpr char kSchema[] = R"(
  CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE, role INTEGER NOT NULL,
    salt TEXT NOT NULL, iterations INTEGER NOT NULL, hash TEXT NOT NULL);
  CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value NOT NULL);
  CREATE TABLE IF NOT EXISTS devices(id TEXT PRIMARY KEY, state INTEGER NOT NULL);
  CREATE TABLE IF NOT EXISTS one_time_code(text TEXT NOT NULL, issued INTEGER NOT NULL);
)";

std::string HashDigest(const CString& digest, std::string_view salt, int64_t iterations) {
  return ToHex(Pbkdf2Sha256(ToUtf8(digest), salt, static_cast<int>(iterations)));
}

// 60 random bits, without the characters that are read as each other.
CString MakeRandomCode() {
  constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  constexpr size_t kLength = 12;
  std::string code = RandomBytes(kLength);
  for (char& character : code) {
    character = kAlphabet[static_cast<unsigned char>(character) % kAlphabet.size()];
  }
  return FromUtf8(code);
}

Account ReadAccount(const Statement& row) {
  return {static_cast<DWORD>(row.GetInt(0)), row.GetText(1), static_cast<DWORD>(row.GetInt(2))};
}

}  // namespace

const Setting* FindSetting(const CString& name) {
  for (const Setting* setting : kSettings) {
    if (FromUtf8(setting->name) == name) return setting;
  }
  return nullptr;
}

bool IsDeviceState(int state) {
  return state >= kDeviceReadOnly && state <= kDeviceInUse;
}

CString DeviceTypeKey(int type) {
  return FormatText(L"*type-%d", type);
}

SettingsStore::SettingsStore() : m_database(L"HostSetting.db", kSchema) {}

bool SettingsStore::AddAccount(const CString& name, DWORD role, const CString& digest) {
  const std::string salt = ToHex(RandomBytes(kSaltSize));
  return m_database.Execute(
             "INSERT OR IGNORE INTO accounts(name, role, salt, iterations, hash) "
             "VALUES(?, ?, ?, ?, ?)",
             name, role, salt, kHashIterations, HashDigest(digest, salt, kHashIterations)) > 0;
}

bool SettingsStore::SetPassword(const CString& name, const CString& digest) {
  const std::string salt = ToHex(RandomBytes(kSaltSize));
  return m_database.Execute("UPDATE accounts SET salt = ?, iterations = ?, hash = ? WHERE name = ?",
                            salt, kHashIterations, HashDigest(digest, salt, kHashIterations),
                            name) > 0;
}

bool SettingsStore::SetRole(const CString& name, DWORD role) {
  return m_database.Execute("UPDATE accounts SET role = ? WHERE name = ?", role, name) > 0;
}

bool SettingsStore::DeleteAccount(const CString& name) {
  return m_database.Execute("DELETE FROM accounts WHERE name = ?", name) > 0;
}

std::vector<Account> SettingsStore::ListAccounts() {
  std::vector<Account> accounts;
  for (Statement row = m_database.Query("SELECT id, name, role FROM accounts ORDER BY id");
       row.Step();) {
    accounts.push_back(ReadAccount(row));
  }
  return accounts;
}

std::optional<Account> SettingsStore::Authenticate(const CString& name, const CString& digest) {
  Statement row = m_database.Query(
      "SELECT id, name, role, salt, iterations, hash FROM accounts WHERE name = ?", name);
  if (!row.Step()) {
    HashDigest(digest, "", kHashIterations);  // The time taken must not tell which names exist.
    return std::nullopt;
  }
  if (!SecretsEqual(HashDigest(digest, row.GetUtf8(3), row.GetInt(4)), row.GetUtf8(5))) {
    return std::nullopt;
  }
  return ReadAccount(row);
}

int SettingsStore::Get(const Setting& setting) {
  Statement row = m_database.Query("SELECT value FROM settings WHERE name = ?", setting.name);
  return row.Step() ? static_cast<int>(row.GetInt(0)) : setting.initial;
}

bool SettingsStore::Set(const Setting& setting, int value) {
  return setting.Allows(value) && m_database.Execute("INSERT OR REPLACE INTO settings VALUES(?, ?)",
                                                     setting.name, value) > 0;
}

std::map<CString, int> SettingsStore::GetDeviceStates() {
  std::map<CString, int> states;
  for (Statement row = m_database.Query("SELECT id, state FROM devices"); row.Step();) {
    states[row.GetText(0)] = static_cast<int>(row.GetInt(1));
  }
  return states;
}

void SettingsStore::SetDeviceStates(const std::map<CString, int>& states) {
  Transaction transaction(m_database);
  WriteDeviceStates(states);
  transaction.Commit();
}

void SettingsStore::WriteDeviceStates(const std::map<CString, int>& states) {
  for (const auto& [device, state] : states) {
    m_database.Execute("INSERT OR REPLACE INTO devices VALUES(?, ?)", device, state);
  }
}

std::optional<OneTimeCode> SettingsStore::GetCode() {
  Statement row = m_database.Query("SELECT text, issued FROM one_time_code");
  if (!row.Step()) return std::nullopt;
  return OneTimeCode{row.GetText(0), row.GetInt(1)};
}

OneTimeCode SettingsStore::IssueCode(int64_t now) {
  Transaction transaction(m_database);
  if (const auto held = GetCode(); held && held->IsFresh(now)) return *held;

  const OneTimeCode code{MakeRandomCode(), now};
  m_database.Execute("DELETE FROM one_time_code");
  m_database.Execute("INSERT INTO one_time_code VALUES(?, ?)", code.text, code.issued);
  transaction.Commit();
  return code;
}

bool SettingsStore::UseCode(const CString& text) {
  return m_database.Execute("DELETE FROM one_time_code WHERE text = ?", text) > 0;
}

std::string SettingsStore::GetConfigKey() {
  Statement row = m_database.Query("SELECT value FROM settings WHERE name = 'config-key'");
  return row.Step() ? row.GetUtf8(0) : std::string();
}

void SettingsStore::EnsureConfigKey() {
  constexpr size_t kKeySize = 32;
  m_database.Execute("INSERT OR IGNORE INTO settings VALUES('config-key', ?)",
                     ToHex(RandomBytes(kKeySize)));
}

bool SettingsStore::ApplyConfig(const HostConfig& config, int64_t now) {
  Transaction transaction(m_database);
  const auto code = GetCode();
  const bool expired =
      code && config.hours != 0 && now - code->issued > config.hours * int64_t{3600};
  if (expired || !UseCode(config.code)) return false;

  for (const auto& [name, value] : config.settings) {
    const Setting* setting = FindSetting(name);
    if (!setting || !Set(*setting, value)) return false;
  }
  WriteDeviceStates(config.devices);
  transaction.Commit();
  return true;
}
