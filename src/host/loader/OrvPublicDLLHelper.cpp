#include "host/loader/OrvPublicDLLHelper.h"

#include <mutex>

#include "host/loader/TrustedLoader.h"

BOOL COrvPublicDLLHelper::LoadOnce(const wchar_t* path) {
  const std::scoped_lock lock(m_loadLock);
  if (!std::exchange(m_bTried, true)) m_bLoaded = Load(path);
  return m_bLoaded;
}

BOOL COrvPublicDLLHelper::Load(const wchar_t* path) {
  UniqueModule module(LoadThroughModuleLoaderEx(path));
  auto* initLibs = ::GetExport<InitLibsFn>(module.get(), "InitLibs");
  auto* createObject = ::GetExport<CreateObjectFn>(module.get(), "CreateObject");
  if (initLibs ? initLibs(&m_table) != 0 : !createObject) return FALSE;

  m_hModule = std::move(module);
  m_pfnCreateObject = createObject;
  return TRUE;
}

bool COrvPublicDLLHelper::Has(UINT index) const {
  return m_bLoaded && index < m_table.count && index < OrvExportTable::kCapacity;
}

BOOL COrvPublicDLLHelper::GetExport(UINT index, void** out) const {
  if (!out || !Has(index)) return FALSE;
  *out = reinterpret_cast<void*>(reinterpret_cast<UINT_PTR>(m_table.entries[index]));
  return TRUE;
}

HRESULT COrvPublicDLLHelper::CreateObject(REFCLSID classId, void** out) const {
  return m_bLoaded && m_pfnCreateObject ? m_pfnCreateObject(classId, out) : E_NOTIMPL;
}

COrvBaseExportFuncs& COrvBaseExportFuncs::Instance() {
  static COrvBaseExportFuncs instance;
  return instance;
}

COrvUtilExportFuncs& COrvUtilExportFuncs::Instance() {
  static COrvUtilExportFuncs instance;
  return instance;
}

int COrvUtilExportFuncs::RunElevated(const wchar_t* program, const wchar_t* parameters,
                                     DWORD waitMs) const {
  auto* entry = GetEntry<RunElevatedFn>(kUtilRunElevated);
  return entry && program ? entry(program, parameters, waitMs) : 0;
}

int COrvUtilExportFuncs::RunElevatedEx(const wchar_t* program, const wchar_t* parameters,
                                       DWORD waitMs, DWORD mode, DWORD* out) const {
  auto* entry = GetEntry<RunElevatedExFn>(kUtilRunElevatedEx);
  return entry && program ? entry(program, parameters, waitMs, mode, out) : kElevationNotOffered;
}
