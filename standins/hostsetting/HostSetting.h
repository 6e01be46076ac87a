#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "platform/window/Boundary.h"
#include "platform/window/Handles.h"
#include "sdk/HostSetting.h"
#include "standins/hostsetting/SettingsStore.h"

// Reads the store at every call, so it is never out of date. Any thread. While the store cannot be
// opened every operation fails, the sign-in too.
class HostSetting final : public IHostSetting3 {
 public:
  void ReloadConfig() override;
  BOOL GetWorkMode(int* mode) override;
  BOOL SetWorkMode(int mode) override;
  BOOL GetDeviceInfo(const wchar_t* device, DeviceInfo* info) override;
  BOOL SetDeviceState(const wchar_t* device, int state) override;
  BOOL SaveDeviceConfig() override;
  BOOL GetUserByName(const wchar_t* name, ILogonUser** user) override;
  BOOL GetUserById(DWORD id, ILogonUser** user) override;
  int Login(const wchar_t* name, const wchar_t* digest, ILogonUser** user) override;
  BOOL GetIdleLockMinutes(DWORD* minutes) override;
  BOOL GetSubInterface(int id, void** out) override;

  // Calls use(store) under the lock and passes its answer on; false when the store fails.
  template <class Use>
  bool WithStore(Use use) {
    const std::scoped_lock lock(m_lock);
    return CatchAll(false, [&] { return use(m_store ? *m_store : m_store.emplace()); });
  }

 private:
  class User final : public ILogonUser {
   public:
    explicit User(Account account) : m_account(std::move(account)) {}

    DWORD GetUserId() override { return m_account.id; }
    const wchar_t* GetUserName() override { return m_account.name; }
    DWORD GetRole() override { return m_account.role; }

   private:
    const Account m_account;
  };

  template <class Match>
  BOOL FindUser(ILogonUser** user, Match match);
  ILogonUser* GetUser(const Account& account);

  CCriticalSection m_lock;
  std::optional<SettingsStore> m_store;
  // Callers keep these pointers, so a changed account gets a new object and the old one stays.
  std::map<Account, User> m_users;
  std::map<CString, int> m_unsavedDevices;
};
