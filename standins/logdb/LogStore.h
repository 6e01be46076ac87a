#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "standins/common/Database.h"
#include "standins/logdb/RecordKinds.h"
#include "standins/logdb/TarnData.h"

struct ActionRecord {
  CString action;
  CString result;
  CString detail;
  CString account;
  int role;

  bool operator==(const ActionRecord&) const = default;
};

struct NewRecord {
  TarnData values;
  int ageSeconds = 0;
};

// A time as the services write it: local, to the second.
std::string FormatLocalTime(time_t time);

// Which records of a kind are meant.
struct RecordSelection {
  const RecordKind& kind;
  std::optional<int> filter = {};
  std::optional<int> maxAgeSeconds = {};
  std::string searchText = {};  // Part of a shown text. Only the case of A to Z is ignored.
};

// The records of the log database. One thread at a time; every operation may throw DatabaseError.
class LogStore {
 public:
  static constexpr int64_t kNoLimit = INT64_MAX;

  LogStore();

  // Adds make(0) to make(count - 1), all or none, and sets the kind's change event.
  void Add(const RecordKind& kind, int count, const std::function<NewRecord(int)>& make);
  void Add(const RecordKind& kind, const NewRecord& record);

  // A record from the interface. False when its "function" names no kind of record.
  bool Push(const TarnData& record);

  int64_t Count(const RecordSelection& selection);

  // Newest first, for as long as `visit` answers true.
  void Read(const RecordSelection& selection, int64_t skip, int64_t limit,
            const std::function<bool(TarnData&)>& visit);

  // Newest first.
  std::vector<TarnData> List(const RecordSelection& selection);

  // Oldest first.
  std::vector<ActionRecord> ListActions();

 private:
  Database m_database;
};
