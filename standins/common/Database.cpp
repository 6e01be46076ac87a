#include "standins/common/Database.h"

#include <sqlite3.h>

#include "platform/window/Boundary.h"
#include "platform/window/File.h"
#include "platform/window/SecurityAttributes.h"
#include "standins/common/Standin.h"

namespace {

constexpr int kWriteLockWaitMs = 10000;

// The pages that a connection keeps of its file, and of its temporary tables, 80 KB each where
// the engine's default is 2 MB. The engine takes a cache of up to twenty pages in one block at its
// first use and reuses that block from then on, so a connection holds the same however much it
// reads or stages and however large the file grows. With the default, every connection kept each
// new page that it read, up to 2 MB, as the records grew: the log library keeps a connection for
// each of the most threads that ever used it at once, and the white list stages whole libraries
// in a temporary table. The system caches the file as well, so reading a page again costs little.
constexpr int kCachePages = 20;

void Check(int result) {
  if (result != SQLITE_OK) throw DatabaseError(sqlite3_errstr(result));
}

}  // namespace

Statement::Statement(sqlite3_stmt* statement) : m_statement(statement, sqlite3_finalize) {}

void Statement::BindAt(int index, int64_t value) {
  Check(sqlite3_bind_int64(m_statement.get(), index, value));
}

void Statement::BindAt(int index, std::string_view utf8) {
  Check(sqlite3_bind_text(m_statement.get(), index, utf8.empty() ? "" : utf8.data(),
                          static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

bool Statement::Step() {
  const int result = sqlite3_step(m_statement.get());
  if (result != SQLITE_ROW && result != SQLITE_DONE) Check(result);
  return result == SQLITE_ROW;
}

void Statement::Reset() {
  sqlite3_reset(m_statement.get());
}

int64_t Statement::GetInt(int column) const {
  return sqlite3_column_int64(m_statement.get(), column);
}

std::string Statement::GetUtf8(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
  return text ? std::string(text, sqlite3_column_bytes(m_statement.get(), column)) : std::string();
}

Database::Database(const wchar_t* name, const char* schema)
    : m_connection(nullptr, sqlite3_close_v2) {
  const CString folder = GetInstalledPath(L"ZizAvazoz\\data");
  if (folder.IsEmpty()) throw DatabaseError("the client is not installed");
  // Hashes, codes and keys lie in here: the system and administrators only.
  CreateDirectoryW(folder, SecurityAttributes(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)").Get());

  sqlite3* connection = nullptr;
  const int opened =
      sqlite3_open_v2(ToUtf8(CombinePath(folder, name)).c_str(), &connection,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  m_connection.reset(connection);
  Check(opened);
  Check(sqlite3_busy_timeout(connection, kWriteLockWaitMs));
  const std::string pages = std::to_string(kCachePages);
  ExecuteScript(("PRAGMA main.cache_size = " + pages + "; PRAGMA temp.cache_size = " + pages +
                 "; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL")
                    .c_str());
  ExecuteScript(schema);
}

void Database::ExecuteScript(const char* sql) {
  if (sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw DatabaseError(sqlite3_errmsg(m_connection.get()));
  }
}

Statement Database::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement,
                         nullptr) != SQLITE_OK) {
    throw DatabaseError(sqlite3_errmsg(m_connection.get()));
  }
  return Statement(statement);
}

int Database::CountChanges() {
  return sqlite3_changes(m_connection.get());
}

Transaction::Transaction(Database& database) : m_pOpen(&database) {
  database.ExecuteScript("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (m_pOpen) CatchAll([this] { m_pOpen->ExecuteScript("ROLLBACK"); });
}

void Transaction::Commit() {
  m_pOpen->ExecuteScript("COMMIT");
  m_pOpen = nullptr;
}
