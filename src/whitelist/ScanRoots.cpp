/*
 * Finds the drives that a full scan covers. BuildScanRoots keeps a drive when Windows calls it
 * fixed and IsUsbDrive does not see a USB bus behind it, so a fixed drive that cannot be queried
 * stays in the scan.
 */
#include "whitelist/ScanRoots.h"

#include <winioctl.h>

#include "platform/window/File.h"

BOOL IsUsbDrive(const CString& root) {
  CString drive = root;
  // "C:\" would open the root directory; "C:" names the volume, which is what answers the query.
  drive.Replace(L"\\", L"");
  const UniqueHandle device = OpenFileHandle(L"\\??\\" + drive, GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  STORAGE_PROPERTY_QUERY query = {StorageDeviceProperty, PropertyStandardQuery, {}};
  STORAGE_DEVICE_DESCRIPTOR descriptor = {};
  descriptor.Size = sizeof descriptor;
  DWORD returned = 0;
  return device &&
         DeviceIoControl(device.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                         &descriptor, sizeof descriptor, &returned, nullptr) &&
         descriptor.BusType == BusTypeUsb;
}

std::vector<CString> BuildScanRoots() {
  wchar_t drives[MAX_PATH] = {};
  // A result beyond the buffer is the size needed. A failed call gives 0 and leaves the zeroed
  // buffer, hence an empty list.
  if (GetLogicalDriveStringsW(MAX_PATH - 1, drives) >= MAX_PATH) return {};

  std::vector<CString> roots;
  for (const wchar_t* drive = drives; *drive; drive += wcslen(drive) + 1) {
    const CString root = CString(drive, 1) + L":";
    if (GetDriveTypeW(root) == DRIVE_FIXED && !IsUsbDrive(root)) roots.push_back(root);
  }
  return roots;
}
