// The family libraries, which publish their functions as a table. Any thread.
#pragma once

#include <atomic>

#include "platform/window/Handles.h"
#include "sdk/FamilyLibraries.h"
#include "sdk/TrustedLoading.h"

// One library and its table. An entry that a library lacks answers its default, so that an older
// library degrades quietly.
class COrvPublicDLLHelper {
 public:
  virtual ~COrvPublicDLLHelper() = default;

  // Tries once; later calls answer the first result, whatever their path.
  BOOL LoadOnce(const wchar_t* path);
  BOOL IsLoaded() const { return m_bLoaded; }

  // FALSE when the library is not loaded or its table does not reach the index.
  BOOL GetExport(UINT index, void** out) const;

  // E_NOTIMPL when the library offers no factory.
  HRESULT CreateObject(REFCLSID classId, void** out) const;

  // The entry as a pointer to `Function`, or null.
  template <class Function>
  Function* GetEntry(UINT index) const {
    return Has(index) ? reinterpret_cast<Function*>(m_table.entries[index]) : nullptr;
  }

 private:
  BOOL Load(const wchar_t* path);
  bool Has(UINT index) const;

  UniqueModule m_hModule;
  CreateObjectFn* m_pfnCreateObject = nullptr;
  OrvExportTable m_table;
  CCriticalSection m_loadLock;
  bool m_bTried = false;
  std::atomic<bool> m_bLoaded = false;  // Publishes the members above.
};

// OrvBase.dll.
class COrvBaseExportFuncs : public COrvPublicDLLHelper {
 public:
  static COrvBaseExportFuncs& Instance();

  // FALSE, and -1, for a name of no known kind.
  BOOL QueryKind(const wchar_t* name, int* out) const;
};

// OrvUtil.dll.
class COrvUtilExportFuncs : public COrvPublicDLLHelper {
 public:
  static COrvUtilExportFuncs& Instance();

  // Nonzero when the library started the program.
  int RunElevated(const wchar_t* program, const wchar_t* parameters, DWORD waitMs) const;

  // kElevationNotOffered when the library has no such entry.
  int RunElevatedEx(const wchar_t* program, const wchar_t* parameters, DWORD waitMs, DWORD mode,
                    DWORD* out) const;

  // Asks the library's object; `pair` gets the answer's low and high word.
  HRESULT QueryState(DWORD low, DWORD high, DWORD pair[2]) const;

  // 1 or 0; E_FAIL when the library cannot be loaded or asked.
  HRESULT IsStateFlagClear(const wchar_t* libraryPath);
};

inline BOOL LoadOrvBaseOnce(const wchar_t* path) {
  return COrvBaseExportFuncs::Instance().LoadOnce(path);
}

inline BOOL LoadOrvUtilOnce(const wchar_t* path) {
  return COrvUtilExportFuncs::Instance().LoadOnce(path);
}
