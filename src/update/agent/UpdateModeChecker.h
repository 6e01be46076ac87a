#pragma once

#include "platform/window/Handles.h"
#include "sdk/FamilyLibraries.h"

// Asks the family tray's library about the modes that hold updates back. The library is loaded
// for the life of this object.
class CUpdateModeChecker {
 public:
  CUpdateModeChecker() { Load(); }

  BOOL HasGameModeFunctions() const { return m_hModule != nullptr; }
  BOOL Can3GCheck() const;

  // FALSE when the library cannot say.
  BOOL IsGameModeNotUpdate() const { return Ask("IsGameModeNotUpdate"); }
  BOOL IsGameMode() const { return Ask("IsGameMode"); }
  BOOL Is3GMode() const { return Ask("Is3GMode"); }
  BOOL Is3GModeNotUpdate() const { return Ask("Is3GModeNotUpdate"); }

 private:
  // Keeps only a library that has all the functions of the game mode.
  BOOL Load();

  bool HasExports(std::initializer_list<const char*> names) const;
  BOOL Ask(const char* name) const;

  UniqueModule m_hModule;
};
