// What can be done about an alarm or a record, for the views and the main window alike. UI thread.
// Each tells the user when it fails, so the caller's objects may be gone when it returns. The
// caller has checked the user's right.
#pragma once

#include <optional>
#include <vector>

#include "platform/window/String.h"
#include "sdk/HostSetting.h"

class CRealLogCtrl;
struct ILocalDataMgr;

// The form in which the shell may be given a link; nothing unless it is an http or https address.
// Links come from records that others write, and this process is elevated.
std::optional<CString> ToWebAddress(const CString& url);

// False when the link is refused.
bool OpenUrl(const CString& url);

// True, after telling the user, while a task of the data manager rules out changing the white list.
bool WarnIfDataMgrBusy(ILocalDataMgr& dataMgr);

// These write the operation record. The second returns at once: the data manager adds the files
// on its own thread, and once it has ended the record is written and the view shows the count,
// unless it has gone or is locked by then.
void AddFileToWhiteList(ILocalDataMgr& dataMgr, const CString& path);
void AddFilesToWhiteList(ILocalDataMgr& dataMgr, const std::vector<CString>& paths,
                         const CRealLogCtrl& view);

constexpr wchar_t kSecureDriveId[] = L"安全U盘";

struct Device {
  enum Kind { kStorage, kSecureDrive, kClass };

  // A storage device, unless the id is exactly the secure drive's.
  static Device FromId(const CString& id) {
    return {id, id == kSecureDriveId ? kSecureDrive : kStorage};
  }

  CString id;
  Kind kind;
  int classType = 0;
};

// These write the operation records. `idLabel` is what the record calls the id. The second takes
// no classes of devices.
void SetDeviceState(const Device& device, DeviceState state, const wchar_t* idLabel);
void SetDevicesState(const std::vector<Device>& devices, DeviceState state);
