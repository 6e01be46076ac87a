#include "standins/logdb/LogStore.h"

namespace {

constexpr char kSchema[] = R"(
  CREATE TABLE IF NOT EXISTS actions(time INTEGER DEFAULT (unixepoch()),
    action TEXT, result TEXT, detail TEXT, account TEXT, role INTEGER);
  CREATE TABLE IF NOT EXISTS virus_scans(time INTEGER DEFAULT (unixepoch()),
    time1 TEXT, time2 TEXT, result TEXT, name TEXT, type TEXT, path TEXT,
    spent INTEGER, vcount INTEGER);
)";

}  // namespace

LogStore::LogStore() : m_database(L"Logs.db", kSchema) {}

bool LogStore::Push(const TarnData& record) {
  const auto text = [&](const char* key) { return record.Get<std::string>(key); };
  if (text("function") == "DBDataActionPushed") {
    return m_database.Execute(
        "INSERT INTO actions(action, result, detail, account, role) VALUES(?, ?, ?, ?, ?)",
        text("action"), text("result"), text("detail"), text("name"), record.Get<int>("role"));
  }
  if (text("function") == "DBDataVirusPushed") {
    return m_database.Execute(
        "INSERT INTO virus_scans(time1, time2, result, name, type, path, spent, vcount) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
        text("time1"), text("time2"), text("result"), text("name"), text("type"), text("path"),
        record.Get<int>("spent"), record.Get<int>("vcount"));
  }
  return false;
}

std::vector<ActionRecord> LogStore::ListActions() {
  std::vector<ActionRecord> records;
  Statement row =
      m_database.Query("SELECT action, result, detail, account, role FROM actions ORDER BY rowid");
  while (row.Step()) {
    records.push_back({row.GetText(0), row.GetText(1), row.GetText(2), row.GetText(3),
                       static_cast<int>(row.GetInt(4))});
  }
  return records;
}
