/*
 * Stores log records in SQLite and reads them back by kind, filter value, age and search text.
 * Add() writes each record once and enters its id in the timeline of its kind and, if it has a
 * filter value, in that value's timeline as well. Count() and Read() first turn a selection into a
 * Span of timeline positions and look into the records only as far as needed, all under one
 * snapshot. Push() shapes incoming data into records for Add(), while List() and ListActions() are
 * built on Read().
 */
#include "standins/logdb/LogStore.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <ranges>

#include "platform/window/Boundary.h"
#include "platform/window/Handles.h"
#include "sdk/HostSetting.h"
#include "standins/common/Standin.h"
#include "standins/logdb/Timeline.h"

namespace {

// `searchable` holds the lowered text that searches look through, `packed` the whole record. A
// timeline is named by kind and subset, and its rows point to records by id.
constexpr char kSchema[] = R"(
  CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, searchable TEXT, packed TEXT);
  CREATE TABLE IF NOT EXISTS timelines(kind INTEGER, subset INTEGER, position INTEGER,
    time INTEGER, record INTEGER, PRIMARY KEY(kind, subset, position)) WITHOUT ROWID;
)";

// Its parameters are those of a Span, and the search text.
const std::string kFromMatches = R"(
  FROM timelines CROSS JOIN records ON records.id = record
  WHERE kind = ? AND subset = ? AND position >= ? AND position < ?
    AND instr(searchable, lower(?)) > 0)";

// The part of a timeline that lies in a selection's period.
struct Span {
  int kind;
  // A filter value, or Timeline::kWholeKind for all records of the kind.
  int64_t subset;
  int64_t begin;
  // One past the last position, so end - begin is the number of records.
  int64_t end;
};

int64_t Now() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// The period reaches up to the present, so only its beginning has to be looked up; the end is the
// timeline's size.
Span FindSpan(Database& database, const RecordSelection& selection) {
  const int64_t subset = selection.filter ? *selection.filter : Timeline::kWholeKind;
  Timeline timeline(database, selection.kind.id, subset);
  const int64_t begin =
      selection.maxAgeSeconds ? timeline.FindTime(Now() - *selection.maxAgeSeconds) : 0;
  return {selection.kind.id, subset, begin, timeline.GetSize()};
}

// Until the scope ends, the connection sees nothing of what others write.
auto HoldSnapshot(Database& database) {
  // The positions of a Span hold only as long as the timeline stays the same, so finding it and
  // reading through it have to share one transaction. Nothing is written in it, so a rollback ends
  // it. SQLite refuses a second BEGIN meanwhile, so a visitor in Read() must not call back into
  // the same store.
  database.ExecuteScript("BEGIN");
  return ScopeExit([&database] { CatchAll([&] { database.ExecuteScript("ROLLBACK"); }); });
}

void FillInTimes(const RecordKind& kind, TarnData& record, int64_t time) {
  for (const RecordField& field : kind.fields) {
    if (field.type == RecordField::kTime && !record.Find<std::string>(field.key)) {
      record.SetString(field.key, FormatLocalTime(static_cast<time_t>(time)).c_str());
    }
  }
}

std::string GetSearchableText(const RecordKind& kind, const TarnData& record) {
  std::string text;
  for (const RecordField& field : kind.fields) {
    const auto* value = record.Find<std::string>(field.key);
    if (!value || field.type == RecordField::kHiddenText) continue;
    // A registry path is shown joined to its root, and is searched for like that.
    text += (field.key == std::string_view("registrypath") ? '\\' : '\n') + *value;
  }
  return text;
}

std::optional<int> GetFilterValue(const RecordKind& kind, const TarnData& record) {
  const int* value = kind.filter ? record.Find<int>(kind.filter->key) : nullptr;
  if (!value) return std::nullopt;
  // An administrator is the same kind of administrator with or without the right to allow devices.
  const bool isRole = kind.filter->key == std::string_view("role") && *value > 0;
  // Only a role above 0 loses the devices bit; other values pass unchanged.
  return isRole ? *value & ~static_cast<int>(kRoleDevices) : *value;
}

}  // namespace

std::string FormatLocalTime(time_t time) {
  char text[sizeof "2000-01-01 00:00:00"] = {};
  // The text is 19 characters and the terminating zero. A time that localtime cannot convert gives
  // an empty string.
  if (const tm* local = localtime(&time)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

LogStore::LogStore() : m_database(L"Logs.db", kSchema) {}

void LogStore::Add(const RecordKind& kind, int count, const std::function<NewRecord(int)>& make) {
  Transaction transaction(m_database);
  const int64_t now = Now();
  std::map<int64_t, std::vector<Timeline::Entry>> entries;

  // An empty table gives id 1. The number is read inside the transaction and counted on from there
  // for the whole batch.
  Statement next = m_database.Query("SELECT ifnull(max(id), 0) + 1 FROM records");
  next.Step();
  int64_t id = next.GetInt(0);
  next.Reset();

  Statement insert = m_database.Query("INSERT INTO records VALUES(?, lower(?), ?)");
  for (int index = 0; index < count; ++index, ++id) {
    auto [record, age] = make(index);
    // Times are filled in before the text is gathered, so that they can be searched for too.
    FillInTimes(kind, record, now - age);
    insert.Bind(id, GetSearchableText(kind, record), record.Pack()).Step();
    entries[Timeline::kWholeKind].push_back({now - age, id});
    if (const auto value = GetFilterValue(kind, record)) entries[*value].push_back({now - age, id});
  }
  for (auto& [subset, added] : entries) {
    Timeline(m_database, kind.id, subset).Insert(std::move(added));
  }
  transaction.Commit();
  // Signalled after the commit, so that a reader woken by it finds the new records.
  if (kind.changeEvent) SignalEvent(kind.changeEvent);
}

void LogStore::Add(const RecordKind& kind, const NewRecord& record) {
  Add(kind, 1, [&](int) { return record; });
}

bool LogStore::Push(const TarnData& record) {
  const std::string function = record.Get<std::string>("function");
  TarnData::Values values = record.GetValues();
  values.erase("function");

  if (function == "DBDataActionPushed") {
    values["account"] = record.Get<std::string>("name");
    values.erase("name");
    Add(GetRecordKind("user-log"), {TarnData(values)});
  } else if (function == "DBDataVirusPushed") {
    const int spent = record.Get<int>("spent");
    // 3725 seconds become 01:02:05.
    values["spent"] =
        ToUtf8(FormatText(L"%02d:%02d:%02d", spent / 3600, spent / 60 % 60, spent % 60));
    values["catalog"] = record.Get<std::string>("name").empty() ? 0 : 1;
    Add(GetRecordKind("virus-log"), {TarnData(values)});
  } else {
    return false;
  }
  return true;
}

int64_t LogStore::Count(const RecordSelection& selection) {
  const auto snapshot = HoldSnapshot(m_database);
  const Span span = FindSpan(m_database, selection);
  // Without a search the size of the span is the answer and no record is read.
  if (selection.searchText.empty()) return span.end - span.begin;

  Statement count = m_database.Query("SELECT count(*)" + kFromMatches, span.kind, span.subset,
                                     span.begin, span.end, selection.searchText);
  count.Step();
  return count.GetInt(0);
}

void LogStore::Read(const RecordSelection& selection, int64_t skip, int64_t limit,
                    const std::function<bool(TarnData&)>& visit) {
  const auto snapshot = HoldSnapshot(m_database);
  Span span = FindSpan(m_database, selection);
  // Only a search has to look at the records that it skips.
  if (selection.searchText.empty()) span.end -= std::exchange(skip, 0);

  Statement row = m_database.Query(
      "SELECT packed" + kFromMatches + " ORDER BY position DESC LIMIT ? OFFSET ?", span.kind,
      span.subset, span.begin, span.end, selection.searchText, limit, skip);
  while (row.Step()) {
    TarnData record = TarnData::Unpack(row.GetUtf8(0));
    if (!visit(record)) break;
  }
}

std::vector<TarnData> LogStore::List(const RecordSelection& selection) {
  std::vector<TarnData> records;
  Read(selection, 0, kNoLimit, [&](TarnData& record) {
    records.push_back(std::move(record));
    return true;
  });
  return records;
}

std::vector<ActionRecord> LogStore::ListActions() {
  const std::vector<TarnData> records = List({GetRecordKind("user-log")});
  std::vector<ActionRecord> actions;
  // List() answers the newest first; walking it backwards puts the oldest action first.
  for (const TarnData& record : records | std::views::reverse) {
    const auto text = [&](const char* key) { return FromUtf8(record.Get<std::string>(key)); };
    actions.push_back(
        {text("action"), text("result"), text("detail"), text("account"), record.Get<int>("role")});
  }
  return actions;
}
