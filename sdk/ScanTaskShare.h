// The block through which the client's processes follow a white-list scan that the management
// console ordered. The services set it; the interface only reads and clears it.
#pragma once

#include <windows.h>

struct ScanningTaskShare {
  static constexpr const wchar_t* kName = L"Global\\EntRudozoMgrScanningTaskShare";
  // Guards every read and write.
  static constexpr const wchar_t* kMutexName = L"Global\\EntRudozoMgrMutexForScanningSharedMemory";
  static constexpr DWORD kSize = 256;
  static constexpr DWORD kRunning = 1;

  DWORD taskId;
  DWORD status;  // kRunning or 0.
};

// An auto-reset event that the services set after the number of white-listed files has changed.
constexpr wchar_t kWhiteCountChangedEvent[] = L"Global\\Signal_MARVOLT_WHITECOUNT_UPDATE_2911";
