// The writes of the program and the console, for journeys in which the storage fails under them:
// each fails and says so, and succeeds once the storage works again.
#pragma once

#include "tests/support/Journey.h"

// What a write meets.
enum class Storage { kWorks, kLocked, kFull };

// The program, signed in, with a white list of three and the protection off. A full-disk scan
// finds one program.
struct Session {
  Session();
  ~Session();

  NewRecords records;
  Marvolt marvolt;
  HWND main = nullptr;
};

struct Write {
  const char* name;
  const wchar_t* database;  // Null for one that writes a file.
  bool onFullDisk;          // Some need another database to work.
  void (*write)(Session& session, Storage storage);
};

void PrintTo(const Write& write, std::ostream* out);

std::vector<Write> GetWritesOnLockedDatabases();
std::vector<Write> GetWritesOnAFullDisk();

// Whether the program answers within the wait that a writer gives another, and some.
bool Responds(HWND window);

// Every database of the installation passes SQLite's own check.
void ExpectEveryDatabaseWhole();
