#include "standins/logdb/Timeline.h"

#include <algorithm>
#include <ranges>

Timeline::Timeline(Database& database, int kind, int64_t subset)
    : m_database(database), m_kind(kind), m_subset(subset) {
  Statement last = database.Query(
      "SELECT position FROM timelines WHERE kind = ? AND subset = ? ORDER BY position DESC LIMIT 1",
      kind, subset);
  if (last.Step()) m_size = last.GetInt(0) + 1;
}

int64_t Timeline::FindTime(int64_t time) {
  Statement entry =
      m_database.Query("SELECT time FROM timelines WHERE kind = ? AND subset = ? AND position = ?");
  const auto positions = std::views::iota(int64_t{0}, m_size);
  const auto found = std::ranges::partition_point(positions, [&](int64_t position) {
    return entry.Bind(m_kind, m_subset, position).Step() && entry.GetInt(0) < time;
  });
  return found == positions.end() ? m_size : *found;
}

void Timeline::Insert(std::vector<Entry> entries) {
  if (entries.empty()) return;

  m_size = FindTime(std::ranges::min(entries).time + 1);
  Statement later = m_database.Query(
      "SELECT time, record FROM timelines WHERE kind = ? AND subset = ? AND position >= ?", m_kind,
      m_subset, m_size);
  while (later.Step())
    entries.push_back({later.GetInt(0), later.GetInt(1)});
  std::ranges::sort(entries);

  Statement put = m_database.Query("REPLACE INTO timelines VALUES(?, ?, ?, ?, ?)");
  for (const Entry& entry : entries) {
    put.Bind(m_kind, m_subset, m_size++, entry.time, entry.record).Step();
  }
}
