/*
 * Reads and writes one SQLite database that holds the program library, lists of paths, the traces
 * and the time of the last scan. A scan's findings go through the Stage methods into temporary
 * tables under a transaction of their own; BeginChange() closes that one and opens the transaction
 * in which ReplaceScanned(), Add() and RemoveIf() rewrite the library. Those three keep the
 * positions running from 1 without a gap, and Count() and GetPage() build on that when there is no
 * filter text. Find() keeps the positions of the last search for as long as the library stays as
 * it was.
 */
#include "standins/localdata/Store.h"

#include <ctime>
#include <exception>

#include "platform/window/Handles.h"

namespace localdata {
namespace {

// The temporary tables have no constraints, so one path may be staged twice; the library's UNIQUE
// key settles that when the rows are copied over. A position that is not given becomes the highest
// one plus 1, or 1 in an empty table, which is how the rewriting methods number without gaps.
constexpr char kSchema[] = R"(
  CREATE TABLE IF NOT EXISTS library (
    position INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, path TEXT NOT NULL,
    md5 TEXT NOT NULL, sha1 TEXT NOT NULL, added INTEGER NOT NULL, trusted INTEGER NOT NULL);
  CREATE INDEX IF NOT EXISTS library_by_sha1 ON library (sha1);
  CREATE TABLE IF NOT EXISTS last_scan (started INTEGER NOT NULL, ended INTEGER NOT NULL);
  CREATE TABLE IF NOT EXISTS paths (
    list INTEGER NOT NULL, key TEXT NOT NULL, path TEXT NOT NULL, is_folder INTEGER NOT NULL,
    UNIQUE (list, key));
  CREATE TABLE IF NOT EXISTS traces (
    md5 TEXT NOT NULL UNIQUE, path TEXT NOT NULL, time INTEGER NOT NULL);
  CREATE TEMP TABLE staged (key, path, md5, sha1, added, trusted);
  CREATE TEMP TABLE unreadable (path);
  CREATE TEMP TABLE unlistable (prefix);
)";

// The staged table has its columns in this order too. `INSERT INTO staged SELECT` and `SELECT *
// FROM staged` name no columns there, so both lists have to change together, and the numbers in
// ReadEntry() with them.
#define ENTRY_COLUMNS "key, path, md5, sha1, added, trusted"

// The position comes after the entry's own columns.
constexpr char kSelectAll[] = "SELECT " ENTRY_COLUMNS ", position FROM library ORDER BY position";
constexpr int kPositionColumn = 6;

constexpr int64_t kRowsBetweenSteps = 256;

Entry ReadEntry(const Statement& row) {
  Entry entry;
  entry.key = row.GetUtf8(0);
  entry.path = row.GetText(1);
  entry.md5 = row.GetUtf8(2);
  entry.sha1 = row.GetUtf8(3);
  entry.isAdded = row.GetInt(4);
  entry.isTrusted = row.GetInt(5);
  return entry;
}

int64_t Now() {
  return _time64(nullptr);
}

}  // namespace

std::string GetPathKey(const CString& path) {
  return ToUtf8(FoldPath(path));
}

// The filter's text is folded already, so only the path is folded here. With just inFileName set,
// "tool" finds C:\x\Tool.exe but not C:\tool\x.exe; with no part chosen, a text that is not empty
// matches nothing.
bool Filter::Matches(const CString& path) const {
  if (foldedText.IsEmpty()) return true;
  const CString folded = FoldCase(path);
  return (inFullPath && wcsstr(folded, foldedText)) ||
         (inFileName && wcsstr(FileNameOf(folded), foldedText)) ||
         (inExtension && wcsstr(ExtensionOf(folded), foldedText));
}

Store::Store() : m_database(L"whitelist.db", kSchema) {}

int64_t Store::QueryNumber(std::string_view sql) {
  Statement row = m_database.Query(sql);
  return row.Step() ? row.GetInt(0) : 0;
}

// A finished scan counts even if it found no program, since it leaves its row in last_scan.
bool Store::HasWhiteList() {
  return QueryNumber("SELECT EXISTS (SELECT 1 FROM library) OR EXISTS (SELECT 1 FROM last_scan)");
}

ScanTimes Store::GetLastScan() {
  Statement row = m_database.Query("SELECT started, ended FROM last_scan");
  return row.Step() ? ScanTimes{row.GetInt(0), row.GetInt(1)} : ScanTimes();
}

// SQLite's data_version changes when another connection has committed, but not for this
// connection's own writes; for those BeginChange() drops the kept search. The reference is good
// until the next search or change.
const std::vector<int>& Store::Find(const Filter& filter) {
  const int64_t dataVersion = QueryNumber("PRAGMA data_version");
  if (!m_lastSearch || m_lastSearch->filter != filter || m_lastSearch->dataVersion != dataVersion) {
    std::vector<int> positions;
    Statement row = m_database.Query("SELECT position, path FROM library ORDER BY position");
    while (row.Step()) {
      if (filter.Matches(row.GetText(1))) positions.push_back(static_cast<int>(row.GetInt(0)));
    }
    m_lastSearch = {filter, dataVersion, std::move(positions)};
  }
  return m_lastSearch->positions;
}

int Store::Count(const Filter& filter) {
  return static_cast<int>(filter.foldedText.IsEmpty()
                              ? QueryNumber("SELECT max(position) FROM library")
                              : std::ssize(Find(filter)));
}

Entries Store::GetPage(const Filter& filter, Page page) {
  Entries entries;
  Statement rows = m_database.Query(
      "SELECT " ENTRY_COLUMNS " FROM library WHERE position BETWEEN ? AND ? ORDER BY position");
  const auto read = [&](int64_t first, int64_t last) {
    for (rows.Bind(first, last); rows.Step();)
      entries.push_back(ReadEntry(rows));
  };
  // Without a text the page is one range of positions: they start at 1 and BETWEEN takes in both
  // ends, so First() 0 and size 50 read 1 to 50. Matches of a search lie scattered, so each is
  // fetched by its own position.
  if (filter.foldedText.IsEmpty()) {
    read(page.First() + 1, page.First() + page.size);
  } else {
    for (const int position : page.Of(Find(filter)))
      read(position, position);
  }
  return entries;
}

void Store::ForEach(const Filter& filter, const std::function<void(const Entry&)>& visit) {
  for (Statement row = m_database.Query(kSelectAll); row.Step();) {
    const Entry entry = ReadEntry(row);
    if (filter.Matches(entry.path)) visit(entry);
  }
}

bool Store::HasSha1(const std::string& sha1) {
  return m_database.Query("SELECT 1 FROM library WHERE sha1 = ?", sha1).Step();
}

bool Store::HasKey(const std::string& key) {
  return m_database.Query("SELECT 1 FROM library WHERE key = ?", key).Step();
}

bool Store::SetTrusted(const std::string& key, bool trusted) {
  return m_database.Execute("UPDATE library SET trusted = ? WHERE key = ?", trusted, key) > 0;
}

void Store::Stage(const Entry& entry) {
  BeginStaging();
  m_stage->Bind(entry.key, entry.path, entry.md5, entry.sha1).Step();
  ++m_staged;
}

void Store::StageUnreadable(const CString& path) {
  BeginStaging();
  m_stageUnreadable->Bind(path).Step();
}

void Store::StageUnlistable(const CString& folder) {
  BeginStaging();
  // The backslash keeps a folder from covering its neighbours: C:\Tools becomes the prefix
  // C:\Tools\, which C:\Tools2\a.exe does not start with.
  m_stageUnlistable->Bind(folder + L"\\").Step();
}

void Store::BeginStaging() {
  if (m_stage) return;
  // It touches the private tables only, and so keeps nobody else from writing.
  m_database.ExecuteScript("BEGIN");
  m_stage = m_database.Query("INSERT INTO staged VALUES (?, ?, ?, ?, 0, 0)");
  m_stageUnreadable = m_database.Query("INSERT INTO unreadable VALUES (?)");
  m_stageUnlistable = m_database.Query("INSERT INTO unlistable VALUES (?)");
}

Transaction Store::BeginChange() {
  // SQLite does not nest transactions, so the one for staging has to end before the change can
  // begin. The insert statements are let go first; the staged rows stay in their temporary tables
  // for ReplaceScanned().
  if (std::exchange(m_stage, std::nullopt)) {
    m_stageUnreadable.reset();
    m_stageUnlistable.reset();
    m_database.ExecuteScript("COMMIT");
  }
  m_lastSearch.reset();
  return Transaction(m_database);
}

void Store::ReplaceScanned(int64_t started, const std::function<void(int64_t, int64_t)>& onStep) {
  const WideCache cache(m_database);
  // In the time that they took with as many entries in the library as staged: each step before
  // the entries are written a twelfth of writing them, making the index an eighth.
  const int64_t step = m_staged / 12;
  // With 1200 entries staged, step is 100 and total is 400 + 1200 + 150 = 1750.
  const int64_t total = 4 * step + m_staged + m_staged / 8;
  int64_t done = 0;
  std::exception_ptr failure;
  // The engine calls this in the middle of a statement, where no exception may pass through its C
  // code. The exception is kept and false stops the statement; the handler for DatabaseInterrupted
  // below then throws the kept one in its place.
  m_database.WatchProgress([&] {
    try {
      onStep(done, total);
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  // The callback refers to locals of this method, so it is taken off on every way out, before they
  // are gone.
  const ScopeExit unwatch([&] { m_database.WatchProgress({}); });
  const auto execute = [&](const char* sql) {
    m_database.ExecuteScript(sql);
    onStep(done += step, total);
  };
  try {
    // Trust is carried over by key while the old library still exists; the entries are deleted two
    // steps further on.
    execute("UPDATE staged SET trusted = 1 WHERE key IN (SELECT key FROM library WHERE trusted)");
    // Entries to be kept join the staged ones: the user's own, those whose file could not be read,
    // and those below a folder that could not be listed.
    execute("INSERT INTO staged SELECT " ENTRY_COLUMNS
            " FROM library WHERE added OR path COLLATE NOCASE IN (SELECT path FROM unreadable)"
            "  OR EXISTS (SELECT 1 FROM unlistable"
            "    WHERE substr(library.path, 1, length(prefix)) = prefix COLLATE NOCASE)");
    // The index by hash is made anew from all entries at once: kept up entry by entry, in the
    // order of the paths, it took most of the time.
    execute("DROP INDEX library_by_sha1; DELETE FROM library");
    Statement insert = m_database.Query("INSERT OR IGNORE INTO library (" ENTRY_COLUMNS
                                        ") VALUES (?, ?, ?, ?, ?, ?)");
    // When a program was both scanned and added by the user, the user's row sorts first and OR
    // IGNORE drops the scanned one with the same key. An ignored row takes no position, so the
    // numbering stays whole.
    Statement rows = m_database.Query("SELECT " ENTRY_COLUMNS
                                      " FROM staged ORDER BY path COLLATE NOCASE, added DESC");
    bool isRow = rows.Step();  // The sort.
    for (onStep(done += step, total); isRow; isRow = rows.Step()) {
      insert.BindColumns(rows, kPositionColumn).Step();
      if (++done % kRowsBetweenSteps == 0) onStep(done, total);
    }
    execute("CREATE INDEX library_by_sha1 ON library (sha1)");
    // Emptying last_scan here leaves the row inserted below as its only one.
    m_database.ExecuteScript(
        "DELETE FROM staged; DELETE FROM unreadable; DELETE FROM unlistable;"
        "DELETE FROM last_scan");
  } catch (const DatabaseInterrupted&) {
    if (failure) std::rethrow_exception(failure);
    throw;
  }
  m_database.Execute("INSERT INTO last_scan VALUES (?, ?)", started, Now());
  m_staged = 0;
}

bool Store::Add(const Entry& entry) {
  if (!m_add) {
    m_add = m_database.Query("INSERT OR IGNORE INTO library (" ENTRY_COLUMNS
                             ") VALUES (?, ?, ?, ?, 1, ?) RETURNING 1");
  }
  // RETURNING gives a row only when one was inserted, so Step() tells a new entry from a listed
  // one, whose hashes and trust stay as they are.
  const bool isNew =
      m_add->Bind(entry.key, entry.path, entry.md5, entry.sha1, entry.isTrusted).Step();
  // Step() stopped on the returned row, so the kept statement is reset to finish it before
  // anything else runs.
  m_add->Reset();
  if (!isNew) m_database.Execute("UPDATE library SET added = 1 WHERE key = ?", entry.key);
  return isNew;
}

int Store::RemoveIf(const Filter& filter, const std::function<bool(const Entry&)>& condition) {
  std::vector<int64_t> doomed;
  for (Statement row = m_database.Query(kSelectAll); row.Step();) {
    const Entry entry = ReadEntry(row);
    // The condition comes before the filter so that it is called for every entry in the library;
    // ApplyChanges() counts its progress in it.
    if (condition(entry) && filter.Matches(entry.path)) {
      doomed.push_back(row.GetInt(kPositionColumn));
    }
  }
  if (doomed.empty()) return 0;

  // Deleting waits until the walk above is over, so that no row is removed under the open query.
  Statement remove = m_database.Query("DELETE FROM library WHERE position = ?");
  for (const int64_t position : doomed)
    remove.Bind(position).Step();

  // Close the gaps.
  m_database.Execute("INSERT INTO staged SELECT " ENTRY_COLUMNS
                     " FROM library WHERE position > ? ORDER BY position",
                     doomed.front());
  // With 1 to 6 listed and 2 and 4 doomed, the entries at 3, 5 and 6 move to the staged table and
  // come back as 2, 3 and 4. The table serves as scratch space here and has to be empty
  // beforehand.
  m_database.Execute("DELETE FROM library WHERE position > ?", doomed.front());
  m_database.ExecuteScript("INSERT INTO library (" ENTRY_COLUMNS
                           ") SELECT * FROM staged ORDER BY rowid; DELETE FROM staged");
  return static_cast<int>(doomed.size());
}

Entries Store::GetPaths(PathList list) {
  Entries entries;
  Statement row =
      m_database.Query("SELECT key, path, is_folder FROM paths WHERE list = ? ORDER BY rowid",
                       static_cast<int>(list));
  while (row.Step()) {
    Entry& entry = entries.emplace_back();
    entry.key = row.GetUtf8(0);
    entry.path = row.GetText(1);
    entry.isFolder = row.GetInt(2);
  }
  return entries;
}

// False when the list already has the path's key; the row that is there keeps its spelling and its
// folder flag.
bool Store::AddPath(PathList list, const CString& path, bool isFolder) {
  return m_database.Execute("INSERT OR IGNORE INTO paths VALUES (?, ?, ?, ?)",
                            static_cast<int>(list), GetPathKey(path), path, isFolder) > 0;
}

int Store::RemovePathsIf(PathList list, const std::function<bool(const Entry&)>& condition) {
  Transaction transaction(m_database);
  int removed = 0;
  // GetPaths() has read the whole list before the first DELETE, so the loop does not walk a table
  // that it is changing.
  for (const Entry& entry : GetPaths(list)) {
    if (!condition(entry)) continue;
    removed += m_database.Execute("DELETE FROM paths WHERE list = ? AND key = ?",
                                  static_cast<int>(list), entry.key);
  }
  transaction.Commit();
  return removed;
}

Entries Store::GetTraces() {
  Entries entries;
  Statement row = m_database.Query("SELECT md5, path, time FROM traces ORDER BY rowid");
  while (row.Step()) {
    Entry& entry = entries.emplace_back();
    entry.md5 = row.GetUtf8(0);
    entry.path = row.GetText(1);
    entry.time = row.GetInt(2);
  }
  return entries;
}

// The first trace of a hash stays: a later one with the same md5 changes neither path nor time and
// answers false.
bool Store::AddTrace(const std::string& md5, const CString& path) {
  return m_database.Execute("INSERT OR IGNORE INTO traces VALUES (?, ?, ?)", md5, path, Now()) > 0;
}

void Store::RemoveTrace(const std::string& md5) {
  m_database.Execute("DELETE FROM traces WHERE md5 = ?", md5);
}

void Store::RemoveAllTraces() {
  m_database.Execute("DELETE FROM traces");
}

}  // namespace localdata
