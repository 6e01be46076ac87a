// HostSetting.dll: accounts, sign-in, policy and shared memory. Nothing here counts references.
// The two main objects and every ILogonUser live as long as the library.
#pragma once

#include "sdk/Sdk.h"

// The bits of ILogonUser::GetRole.
constexpr DWORD kRoleProtection = 0x2;  // Scan and set the work mode.
constexpr DWORD kRoleWhiteList = 0x4;   // Change the white-list library.
constexpr DWORD kRoleAlarms = 0x8;      // Act on white-list alarms.
constexpr DWORD kRoleDevices = 0x10;    // Allow devices.

enum WorkMode : int { kWorkModeAlarm = 0, kWorkModeOff = 1, kWorkModeProtect = 2 };

enum DeviceState : int { kDeviceReadOnly = 2, kDeviceReadWrite = 3, kDeviceInUse = 4 };

// Auto-reset events that the services set after a change.
constexpr wchar_t kWorkModeChangedEvent[] = L"Global\\Signal_EntHostSetting_WORKMODE_UPDATE";
constexpr wchar_t kUsersChangedEvent[] = L"Global\\Signal_EntHostSetting_User_UPDATE";

// The block through which the client's processes know who is signed in.
struct RudozoSharedInfo {
  static constexpr const wchar_t* kName = L"Local\\rudozo";
  static constexpr DWORD kSize = 4096;
  static constexpr DWORD kNobody = 0xFFFFFFFF;  // Also after a one-time-password sign-in.

  DWORD userId;
};

struct ILogonUser {
  virtual DWORD GetUserId() = 0;
  virtual const wchar_t* GetUserName() = 0;
  SDK_UNUSED_SLOTS(2, 1)
  virtual DWORD GetRole() = 0;
};

struct DeviceInfo {
  int state;
  BYTE reserved[784];
};

struct IHostSetting {
  SDK_UNUSED_SLOTS(0, 2)
  virtual void ReloadConfig() = 0;
  virtual BOOL GetWorkMode(int* mode) = 0;
  virtual BOOL SetWorkMode(int mode) = 0;
  SDK_UNUSED_SLOTS(5, 4)
  virtual BOOL GetDeviceInfo(const wchar_t* device, DeviceInfo* info) = 0;
  SDK_UNUSED_SLOTS(10, 4)
  // Takes effect with SaveDeviceConfig.
  virtual BOOL SetDeviceState(const wchar_t* device, int state) = 0;
  SDK_UNUSED_SLOTS(15, 1)
  virtual BOOL SaveDeviceConfig() = 0;
  // These two leave `user` as it is when there is no such account.
  virtual BOOL GetUserByName(const wchar_t* name, ILogonUser** user) = 0;
  virtual BOOL GetUserById(DWORD id, ILogonUser** user) = 0;
  SDK_UNUSED_SLOTS(19, 2)
  // `digest` is the password's MD5 as 32 lower-case hexadecimal digits. 1 means accepted.
  virtual int Login(const wchar_t* name, const wchar_t* digest, ILogonUser** user) = 0;
  SDK_UNUSED_SLOTS(22, 19)
  // 0 means never.
  virtual BOOL GetIdleLockMinutes(DWORD* minutes) = 0;
};

// Reached by dynamic_cast; an older library has none.
struct IHostSetting3 : IHostSetting {
  SDK_UNUSED_SLOTS(42, 25)
  // `id` is the kId of one of the interfaces below. The caller owns the object and ends it with
  // its first operation. `out` stays null when the library has none.
  virtual BOOL GetSubInterface(int id, void** out) = 0;
};

// Whole classes of devices, by type number.
struct IDeviceTypeControl {
  static constexpr int kId = 2;

  virtual void Dispose() = 0;
  virtual BOOL SetTypeState(int type, int allowed) = 0;
};

// The secure USB drive.
struct IDeviceControl {
  static constexpr int kId = 4;

  virtual void Dispose() = 0;
  SDK_UNUSED_SLOTS(1, 2)
  virtual BOOL SetState(int state) = 0;
};

// Buffer sizes are in characters.
struct IOtpVerifier {
  static constexpr int kId = 5;

  virtual void Release() = 0;
  SDK_UNUSED_SLOTS(1, 1)
  // 1 means accepted.
  virtual int Login(const wchar_t* name, const wchar_t* password) = 0;
  virtual BOOL GetCode(wchar_t* code, int size) = 0;
  SDK_UNUSED_SLOTS(4, 2)
  // `issued` is in seconds since 1970 on the local clock.
  virtual BOOL GetCurrentCode(wchar_t* code, int size, DWORD* issued) = 0;
  // Uses the code up.
  virtual BOOL Commit(const wchar_t* code) = 0;
};

struct IConfigImport {
  static constexpr int kId = 6;

  virtual void Release() = 0;
  SDK_UNUSED_SLOTS(1, 1)
  virtual BOOL CheckFormat(const wchar_t* path) = 0;
  // Writes the decoded file. The low 16 bits of `validity` are hours.
  virtual BOOL Decode(const wchar_t* path, wchar_t* code, int codeSize, DWORD* validity,
                      const wchar_t* decodedPath) = 0;
  SDK_UNUSED_SLOTS(4, 1)
  virtual BOOL Apply(const wchar_t* decodedPath) = 0;
};

struct ISharedMemory {
  static constexpr DWORD kReadOnly = 1;

  virtual BOOL Create(const wchar_t* name, DWORD size) = 0;
  virtual BOOL Open(const wchar_t* name, DWORD access) = 0;
  virtual void Close() = 0;
  virtual BOOL SetView(DWORD offset, DWORD length) = 0;
  SDK_UNUSED_SLOTS(4, 1)
  // The view; null without one.
  virtual void* GetBuffer() = 0;
  SDK_UNUSED_SLOTS(6, 1)
  // Excludes other processes too, and works before a block is open.
  virtual BOOL Lock(DWORD timeoutMs) = 0;
  virtual void Unlock() = 0;
};

// Exports "CreateHostSetting" and "CreateSharedMemory".
using CreateHostSettingFn = BOOL(IHostSetting** out);
using CreateSharedMemoryFn = BOOL(ISharedMemory** out);
