#include "standins/hostsetting/HostSetting.h"

#include <new>

#include "standins/hostsetting/ConfigImporter.h"
#include "standins/hostsetting/OtpVerifier.h"

namespace {

BOOL SaveState(HostSetting& settings, const CString& device, int state) {
  return settings.WithStore([&](SettingsStore& store) {
    store.SetDeviceStates({{device, state}});
    return true;
  });
}

class DeviceTypeControl final : public IDeviceTypeControl {
 public:
  explicit DeviceTypeControl(HostSetting& settings) : m_settings(settings) {}

  void Dispose() override { delete this; }
  BOOL SetTypeState(int type, int allowed) override {
    return type > 0 && SaveState(m_settings, DeviceTypeKey(type), allowed ? kDeviceInUse : 0);
  }

 private:
  HostSetting& m_settings;
};

class SecureDriveControl final : public IDeviceControl {
 public:
  explicit SecureDriveControl(HostSetting& settings) : m_settings(settings) {}

  void Dispose() override { delete this; }
  BOOL SetState(int state) override {
    return IsDeviceState(state) && SaveState(m_settings, kSecureDriveKey, state);
  }

 private:
  HostSetting& m_settings;
};

}  // namespace

void HostSetting::ReloadConfig() {
  const std::scoped_lock lock(m_lock);
  m_unsavedDevices.clear();
}

BOOL HostSetting::GetWorkMode(int* mode) {
  return mode && WithStore([&](SettingsStore& store) {
           *mode = store.Get(kWorkModeSetting);
           return true;
         });
}

BOOL HostSetting::SetWorkMode(int mode) {
  return WithStore([&](SettingsStore& store) { return store.Set(kWorkModeSetting, mode); });
}

BOOL HostSetting::GetIdleLockMinutes(DWORD* minutes) {
  if (!minutes) return FALSE;
  *minutes = kIdleLockSetting.initial;  // A store that cannot be read must not switch the lock off.
  return WithStore([&](SettingsStore& store) {
    *minutes = store.Get(kIdleLockSetting);
    return true;
  });
}

BOOL HostSetting::GetDeviceInfo(const wchar_t* device, DeviceInfo* info) {
  return info && WithStore([&](SettingsStore& store) {
           *info = {};
           info->state = store.GetDeviceStates()[device];
           return info->state != 0;
         });
}

BOOL HostSetting::SetDeviceState(const wchar_t* device, int state) {
  if (!device || !*device || !IsDeviceState(state)) return FALSE;
  const std::scoped_lock lock(m_lock);
  return CatchAll([&] { m_unsavedDevices[device] = state; });
}

BOOL HostSetting::SaveDeviceConfig() {
  const std::scoped_lock lock(m_lock);
  // What was reported as not saved must not slip in with a later save.
  const auto states = std::exchange(m_unsavedDevices, {});
  return WithStore([&](SettingsStore& store) {
    store.SetDeviceStates(states);
    return true;
  });
}

template <class Match>
BOOL HostSetting::FindUser(ILogonUser** user, Match match) {
  return user && WithStore([&](SettingsStore& store) {
           for (const Account& account : store.ListAccounts()) {
             if (!match(account)) continue;
             *user = GetUser(account);
             return true;
           }
           return false;
         });
}

BOOL HostSetting::GetUserByName(const wchar_t* name, ILogonUser** user) {
  return FindUser(user, [&](const Account& account) { return account.name == name; });
}

BOOL HostSetting::GetUserById(DWORD id, ILogonUser** user) {
  return FindUser(user, [&](const Account& account) { return account.id == id; });
}

int HostSetting::Login(const wchar_t* name, const wchar_t* digest, ILogonUser** user) {
  return user && WithStore([&](SettingsStore& store) {
           const auto account = store.Authenticate(name, digest);
           if (account) *user = GetUser(*account);
           return account.has_value();
         });
}

ILogonUser* HostSetting::GetUser(const Account& account) {
  return &m_users.try_emplace(account, account).first->second;
}

BOOL HostSetting::GetSubInterface(int id, void** out) {
  if (!out) return FALSE;
  *out = nullptr;
  if (id == IDeviceTypeControl::kId) *out = new (std::nothrow) DeviceTypeControl(*this);
  if (id == IDeviceControl::kId) *out = new (std::nothrow) SecureDriveControl(*this);
  if (id == IOtpVerifier::kId) *out = new (std::nothrow) OtpVerifier(*this);
  if (id == IConfigImport::kId) *out = new (std::nothrow) ConfigImporter(*this);
  return *out != nullptr;
}
