// SQLite for the stand-ins. Failures are thrown as DatabaseError; the operation of the sdk
// interface that was called stops them with CatchAll and answers its own "failed".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/window/String.h"

struct sqlite3;
struct sqlite3_stmt;

struct DatabaseError : std::runtime_error {
  using runtime_error::runtime_error;
};

class Statement {
 public:
  // Starts over with these values for the parameters, in order.
  template <class... Values>
  Statement& Bind(const Values&... values) {
    Reset();
    [[maybe_unused]] int index = 0;
    (BindAt(++index, values), ...);
    return *this;
  }

  // Starts over with the first `count` columns of another statement's row for the parameters.
  Statement& BindColumns(const Statement& row, int count);

  // Parameters count from 1.
  void BindAt(int index, int64_t value);
  void BindAt(int index, std::string_view utf8);
  void BindAt(int index, const CString& text) { BindAt(index, ToUtf8(text)); }

  // True while there is another row.
  bool Step();
  void Reset();

  // Columns count from 0.
  int64_t GetInt(int column) const;
  std::string GetUtf8(int column) const;
  CString GetText(int column) const { return FromUtf8(GetUtf8(column)); }

 private:
  friend class Database;
  explicit Statement(sqlite3_stmt* statement);

  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_statement;
};

// One connection, for one thread at a time. Other connections and processes may share the file:
// readers never wait, a writer waits a while for another, and a commit is on the disk.
class Database {
 public:
  // Opens the file of that name in the installation's data folder, creating it when missing.
  // `schema` is run each time, so it says IF NOT EXISTS.
  Database(const wchar_t* name, const char* schema);

  template <class... Values>
  Statement Query(std::string_view sql, const Values&... values) {
    Statement statement = Prepare(sql);
    statement.Bind(values...);
    return statement;
  }

  // Returns how many rows the statement changed.
  template <class... Values>
  int Execute(std::string_view sql, const Values&... values) {
    Query(sql, values...).Step();
    return CountChanges();
  }

  void ExecuteScript(const char* sql);

  // Calls `keepGoing` now and then while a statement of this connection works, on its thread. When
  // it answers false, the statement fails with DatabaseInterrupted. An empty function removes it.
  void WatchProgress(std::function<bool()> keepGoing);

  // The number of pages that the connection keeps of its file; see kCachePages for the usual.
  void SetCachePages(int pages);

  // False also after the engine has rolled back a transaction by itself, as an interrupted change.
  bool IsInTransaction() const;

 private:
  Statement Prepare(std::string_view sql);
  int CountChanges();

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
  std::function<bool()> m_keepGoing;
};

struct DatabaseInterrupted : DatabaseError {
  DatabaseInterrupted() : DatabaseError("interrupted") {}
};

// A larger cache, of a size that does not depend on the file's, for one change that rewrites much
// of the file; the usual one again at its end. With the usual twenty pages, such a change keeps
// writing out pages that it has to read again a moment later.
class WideCache {
 public:
  explicit WideCache(Database& database);
  WideCache(const WideCache&) = delete;
  WideCache& operator=(const WideCache&) = delete;
  ~WideCache();

 private:
  Database& m_database;
};

// Holds the database's write lock, and rolls back unless it is committed.
class Transaction {
 public:
  explicit Transaction(Database& database);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void Commit();

 private:
  Database* m_pOpen;
};
