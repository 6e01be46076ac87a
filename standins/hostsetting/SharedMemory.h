#pragma once

#include "platform/window/Handles.h"
#include "sdk/HostSetting.h"

// One named block at a time, for one thread.
class SharedMemory final : public ISharedMemory {
 public:
  SharedMemory();

  BOOL Create(const wchar_t* name, DWORD size) override;
  BOOL Open(const wchar_t* name, DWORD access) override;
  void Close() override;
  BOOL SetView(DWORD offset, DWORD length) override;
  void* GetBuffer() override;
  BOOL Lock(DWORD timeoutMs) override;
  void Unlock() override;

 private:
  UniqueHandle m_hMutex;
  UniqueHandle m_hMapping;
  DWORD m_mapAccess = FILE_MAP_READ;
  UniqueView m_view;  // From the block's start: the system maps at coarse offsets only.
  DWORD m_offset = 0;
};
