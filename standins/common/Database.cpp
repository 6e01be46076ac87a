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
// 4 MB: a rescan of a library of 40,000 files took 2.8 s to write it back with the usual cache, and
// 0.2 s with this one.
constexpr int kWideCachePages = 1000;

// The engine's steps between two calls of a progress watcher: some tenths of a millisecond.
constexpr int kStepsBetweenWatches = 10000;

void Check(int result) {
  if (result == SQLITE_INTERRUPT) throw DatabaseInterrupted();
  if (result != SQLITE_OK) throw DatabaseError(sqlite3_errstr(result));
}

}  // namespace

Statement::Statement(sqlite3_stmt* statement) : m_statement(statement, sqlite3_finalize) {}

Statement& Statement::BindColumns(const Statement& row, int count) {
  Reset();
  for (int column = 0; column < count; ++column) {
    Check(sqlite3_bind_value(m_statement.get(), column + 1,
                             sqlite3_column_value(row.m_statement.get(), column)));
  }
  return *this;
}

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
  const int result = sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, nullptr);
  if (result == SQLITE_INTERRUPT) throw DatabaseInterrupted();
  if (result != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(m_connection.get()));
}

void Database::WatchProgress(std::function<bool()> keepGoing) {
  m_keepGoing = std::move(keepGoing);
  const auto watch = [](void* self) noexcept -> int {
    return !CatchAll(false, static_cast<Database*>(self)->m_keepGoing);
  };
  sqlite3_progress_handler(m_connection.get(), m_keepGoing ? kStepsBetweenWatches : 0,
                           m_keepGoing ? +watch : nullptr, this);
}

void Database::SetCachePages(int pages) {
  ExecuteScript(("PRAGMA main.cache_size = " + std::to_string(pages)).c_str());
}

bool Database::IsInTransaction() const {
  return !sqlite3_get_autocommit(m_connection.get());
}

WideCache::WideCache(Database& database) : m_database(database) {
  m_database.SetCachePages(kWideCachePages);
}

WideCache::~WideCache() {
  CatchAll([this] { m_database.SetCachePages(kCachePages); });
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
  if (m_pOpen && m_pOpen->IsInTransaction()) {
    CatchAll([this] { m_pOpen->ExecuteScript("ROLLBACK"); });
  }
}

void Transaction::Commit() {
  m_pOpen->ExecuteScript("COMMIT");
  m_pOpen = nullptr;
}
