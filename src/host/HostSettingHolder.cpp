#include "host/HostSettingHolder.h"

#include "host/Paths.h"
#include "host/Singleton.h"
#include "host/loader/TrustedLoader.h"

ISharedMemory* g_pSharedMemory = nullptr;

HostSettingHolder& HostSettingHolder::Instance() {
  return Singleton<HostSettingHolder>::Instance();
}

BOOL LoadHostSetting(HostSettingHolder* holder) {
  if (holder->m_pHostSetting && holder->m_pSharedMemory) return TRUE;

  holder->m_hModule = TrustedLoadLibrary(GetInstallSubPath(L"ZizAvazoz\\rudozo\\HostSetting.dll"));
  if (auto* create = GetExport<CreateHostSettingFn>(holder->m_hModule, "CreateHostSetting")) {
    create(&holder->m_pHostSetting);
  }
  if (auto* create = GetExport<CreateSharedMemoryFn>(holder->m_hModule, "CreateSharedMemory")) {
    create(&holder->m_pSharedMemory);
  }
  return holder->m_pHostSetting && holder->m_pSharedMemory;
}
