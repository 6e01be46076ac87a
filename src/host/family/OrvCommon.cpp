#include "host/family/OrvCommon.h"

#include "host/Paths.h"
#include "host/loader/TrustedLoader.h"

const OrvCommon& OrvCommon::Instance() {
  static const OrvCommon instance(0);
  return instance;
}

OrvCommon::OrvCommon(int folderDepth) {
  CString folder = GetHostExePath();
  for (int level = 0; level <= folderDepth; ++level) {
    folder = GetParentPath(folder);
  }
  // Cut short, the program's path would leave the bare name, which a loader could take from
  // anywhere.
  if (folder.IsEmpty()) return;
  const HMODULE library = TrustedLoadLibrary(CombinePath(folder, L"OrvCommon.dll"));
  if (auto* get = GetExport<IOrvCommon*()>(library, "GetOrvCommonInstance")) m_pCommon = get();
  m_pfnGetProductHistoryManager = GetExport<Factory>(library, "GetOrvProductHistoryManager");
  m_pfnCreateFireWareStateFunction = GetExport<Factory>(library, "CreateOrvFireWareStateFunction");
  m_pfnCreateFireWareStateFunction2 =
      GetExport<Factory>(library, "CreateOrvFireWareStateFunction2");
  m_pfnGetFireWallState = GetExport<Factory>(library, "GetFireWallState");
  m_pfnGetIAdMgr = GetExport<Factory>(library, "GetIAdMgr");
}

int OrvCommon::GetUserId() const {
  return m_pCommon ? m_pCommon->GetUserId() : 0;
}

CString OrvCommon::GetPartnerId() const {
  return m_pCommon ? m_pCommon->GetPartnerId() : nullptr;
}

CString OrvCommon::GetMachineId() const {
  return m_pCommon ? m_pCommon->GetMachineId() : nullptr;
}

CString OrvCommon::FormatIdentity() const {
  if (!m_pCommon) return {};
  return FormatText(L"uid=%d&pid=%s&m=%s", GetUserId(), GetPartnerId(), GetMachineId());
}
