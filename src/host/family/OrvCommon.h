#pragma once

#include "platform/window/String.h"
#include "sdk/FamilyObjects.h"

// OrvCommon.dll, where an installation has it. Without it every answer is null, 0 or empty.
class OrvCommon {
 public:
  // Loads the library once, from the program's folder.
  static const OrvCommon& Instance();

  // `folderDepth` is how many folders above the program's the library lies.
  explicit OrvCommon(int folderDepth);

  int GetUserId() const;
  CString GetPartnerId() const;
  CString GetMachineId() const;

  // The three as the query of a web address.
  CString FormatIdentity() const;

  using Factory = void*();
  Factory* m_pfnGetProductHistoryManager = nullptr;
  Factory* m_pfnCreateFireWareStateFunction = nullptr;
  Factory* m_pfnCreateFireWareStateFunction2 = nullptr;
  Factory* m_pfnGetFireWallState = nullptr;
  Factory* m_pfnGetIAdMgr = nullptr;

 private:
  IOrvCommon* m_pCommon = nullptr;
};
