#pragma once

#include <vector>

#include "standins/common/Database.h"
#include "standins/logdb/TarnData.h"

struct ActionRecord {
  CString action;
  CString result;
  CString detail;
  CString account;
  int role;

  bool operator==(const ActionRecord&) const = default;
};

// The records of the log database. One thread at a time; every operation may throw DatabaseError.
class LogStore {
 public:
  LogStore();

  // False when the record's "function" names no kind of record.
  bool Push(const TarnData& record);

  // Oldest first.
  std::vector<ActionRecord> ListActions();

 private:
  Database m_database;
};
