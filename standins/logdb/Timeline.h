#pragma once

#include <cstdint>
#include <vector>

#include "standins/common/Database.h"

// The records of one kind, or of one value of its filter, at the positions 0, 1, 2... in the order
// of their times. As there are no gaps, a count is a difference and any page is a range, however
// many records there are. Used within one transaction.
class Timeline {
 public:
  struct Entry {
    int64_t time;
    int64_t record;

    auto operator<=>(const Entry&) const = default;
  };

  static constexpr int64_t kWholeKind = INT64_MIN;

  Timeline(Database& database, int kind, int64_t subset);

  int64_t GetSize() const { return m_size; }

  // The position of the first entry that is not older; the size when all are.
  int64_t FindTime(int64_t time);

  // Entries from the past move the later ones along.
  void Insert(std::vector<Entry> entries);

 private:
  Database& m_database;
  int m_kind;
  int64_t m_subset;
  int64_t m_size = 0;
};
