#include "standins/hostsetting/SharedMemory.h"

// One lock for all blocks, since callers take it before they say which block they mean.
SharedMemory::SharedMemory()
    : m_hMutex(CreateMutexW(nullptr, FALSE, L"Local\\HostSettingSharedMemoryLock")) {}

BOOL SharedMemory::Create(const wchar_t* name, DWORD size) {
  Close();
  m_mapAccess = FILE_MAP_WRITE;
  m_hMapping.reset(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name));
  return m_hMapping != nullptr;
}

BOOL SharedMemory::Open(const wchar_t* name, DWORD access) {
  Close();
  m_mapAccess = access == kReadOnly ? FILE_MAP_READ : FILE_MAP_WRITE;
  m_hMapping.reset(OpenFileMappingW(m_mapAccess, FALSE, name));
  return m_hMapping != nullptr;
}

void SharedMemory::Close() {
  m_view.reset();
  m_hMapping.reset();
}

BOOL SharedMemory::SetView(DWORD offset, DWORD length) {
  const bool possible = m_hMapping && length <= MAXDWORD - offset;
  m_view.reset(possible ? MapViewOfFile(m_hMapping.get(), m_mapAccess, 0, 0, offset + length)
                        : nullptr);
  m_offset = offset;
  return m_view != nullptr;
}

void* SharedMemory::GetBuffer() {
  return m_view ? static_cast<BYTE*>(m_view.get()) + m_offset : nullptr;
}

BOOL SharedMemory::Lock(DWORD timeoutMs) {
  const DWORD result = WaitForSingleObject(m_hMutex.get(), timeoutMs);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void SharedMemory::Unlock() {
  ReleaseMutex(m_hMutex.get());
}
