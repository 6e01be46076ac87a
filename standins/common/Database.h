// SQLite for the stand-ins. Failures are thrown as DatabaseError; the operation of the sdk
// interface that was called stops them with CatchAll and answers its own "failed".
#pragma once

#include <cstdint>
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

 private:
  Statement Prepare(std::string_view sql);
  int CountChanges();

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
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
