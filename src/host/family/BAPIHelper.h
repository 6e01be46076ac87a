// Registry access that goes through the family's privileged library when one is attached, and
// through the system otherwise. The results are the registry's own status codes.
#pragma once

#include <array>

#include "platform/window/Handles.h"

class CBAPIHelper {
 public:
  using Table = std::array<FARPROC, 79>;

  static CBAPIHelper& Instance();

  virtual ~CBAPIHelper() { Unload(); }

  // Takes the module over, with the functions found in it.
  void Attach(UniqueModule module, const Table& table);
  void Unload();

  // Null while nothing is attached.
  FARPROC GetFunc(size_t index) const;

  LSTATUS DeleteRegValue(HKEY root, const wchar_t* subkey, const wchar_t* name) const;
  LSTATUS SetRegValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD type,
                      const void* data, DWORD length) const;

 private:
  template <class Function>
  Function* Choose(size_t index, Function* system) const;
  template <class Action>
  LSTATUS WithKey(HKEY root, const wchar_t* subkey, Action action) const;

  UniqueModule m_hModule;
  Table m_table = {};
};
