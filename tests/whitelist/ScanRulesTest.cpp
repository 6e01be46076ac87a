#include <windows.h>

#include <winioctl.h>

#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"
#include "whitelist/ScanRoots.h"
#include "whitelist/ScanTexts.h"

namespace {

TEST(ScanTexts, TimesAreNeverNegativeAndOnlyTheRunningOneWraps) {
  EXPECT_EQ(FormatScanDuration(1000, 1000 + 25 * 3600 + 3 * 60 + 4), L"25:03:04");
  EXPECT_EQ(FormatScanDuration(0, 1000), L"00:00:00");
  EXPECT_EQ(FormatScanDuration(5000, 1000), L"00:00:00");
  EXPECT_EQ(FormatElapsedTime(59499), L"00:00:59");
  EXPECT_EQ(FormatElapsedTime(59500), L"00:01:00");
  EXPECT_EQ(FormatElapsedTime(25 * 3600 * 1000), L"01:00:00");
}

// C: is an internal disk, D: is optical, E: is a USB disk and F: cannot be opened.
DWORD WINAPI ListDrives(DWORD, wchar_t* out) {
  constexpr wchar_t kDrives[] = L"C:\\\0D:\\\0E:\\\0F:\\\0";
  std::ranges::copy(kDrives, out);
  return std::size(kDrives) - 1;
}

UINT WINAPI GetType(const wchar_t* root) {
  return *root == L'D' ? DRIVE_CDROM : DRIVE_FIXED;
}

CString g_openDevice;

HANDLE WINAPI OpenDevice(const wchar_t* path, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD,
                         HANDLE) {
  g_openDevice = path;
  return g_openDevice == L"\\??\\F:" ? INVALID_HANDLE_VALUE : CreateManualResetEvent().release();
}

BOOL WINAPI QueryDevice(HANDLE, DWORD, void*, DWORD, void* out, DWORD, DWORD*, OVERLAPPED*) {
  static_cast<STORAGE_DEVICE_DESCRIPTOR*>(out)->BusType =
      g_openDevice == L"\\??\\C:" ? BusTypeAta : BusTypeUsb;
  return TRUE;
}

TEST(ScanRoots, AreTheFixedDrivesNotKnownToBeOnUsb) {
  const ScopedImport drives(GetLogicalDriveStringsW, ListDrives);
  const ScopedImport types(GetDriveTypeW, GetType);
  const ScopedImport open(CreateFileW, OpenDevice);
  const ScopedImport query(DeviceIoControl, QueryDevice);
  EXPECT_EQ(BuildScanRoots(), (std::vector<CString>{L"C:", L"F:"}));
}

}  // namespace
