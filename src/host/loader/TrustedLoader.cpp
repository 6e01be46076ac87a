#include "host/loader/TrustedLoader.h"

#include "platform/window/Handles.h"

const TrustedLoader& TrustedLoader::Instance() {
  static const TrustedLoader instance;
  return instance;
}

TrustedLoader::TrustedLoader() {
  auto* createObject =
      GetExport<CreateObjectFn>(GetModuleHandleW(L"VuravoraDI.dll"), "CreateObject");
  const auto create = [&](REFCLSID classId, auto*& object) {
    return createObject && SUCCEEDED(createObject(classId, reinterpret_cast<void**>(&object)));
  };
  if (create(CLSID_TrustPolicy, m_pTrustPolicy) && create(CLSID_ModuleLoader, m_pModuleLoader) &&
      create(CLSID_ProcessLauncher, m_pLaunchHelper)) {
    create(CLSID_FileTrustChecker, m_pFileChecker);
  }
}

BOOL IsTrustCheckWaived() {
  ITrustPolicy* policy = TrustedLoader::Instance().m_pTrustPolicy;
  return policy && policy->IsCheckWaived();
}

BOOL IsFileApproved(const wchar_t* path) {
  IFileTrustChecker* checker = TrustedLoader::Instance().m_pFileChecker;
  return checker && path && checker->VerifyFile(path);
}

HMODULE LoadThroughModuleLoader(const wchar_t* path) {
  IModuleLoader* loader = TrustedLoader::Instance().m_pModuleLoader;
  return loader ? loader->LoadModule(path) : nullptr;
}

HMODULE LoadThroughModuleLoaderEx(const wchar_t* path, HANDLE reserved, DWORD flags) {
  IModuleLoader* loader = TrustedLoader::Instance().m_pModuleLoader;
  return loader ? loader->LoadModuleEx(path, reserved, flags) : nullptr;
}

BOOL VerifyTrustedFile(const wchar_t* path) {
  return IsTrustCheckWaived() || IsFileApproved(path);
}

HMODULE TrustedLoadLibrary(const wchar_t* path) {
  return IsFileApproved(path) ? LoadThroughModuleLoader(path) : nullptr;
}

BOOL TrustedShellExecute(const wchar_t* program, const wchar_t* parameters, DWORD waitIdleMs) {
  IProcessLauncher* launcher = TrustedLoader::Instance().m_pLaunchHelper;
  return launcher && program && launcher->Launch(program, parameters, 0, waitIdleMs);
}
