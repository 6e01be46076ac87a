// Needs nothing of Windows, so that scripts/fuzz can build it with the host's sanitizers.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/LeakLogFormat.h"

struct LeakLogRecord {
  int64_t time = 0;  // Seconds since 1970, UTC.
  uint32_t number1 = 0;
  uint32_t number2 = 0;
  std::wstring result;
  std::wstring description;
  std::wstring detail;
  uint32_t count = 0;  // How many occurrences the record stands for.

  bool operator==(const LeakLogRecord&) const = default;
};

using LeakLogRecords = std::list<LeakLogRecord>;

// Of a longer file, the records at its end are kept.
constexpr size_t kMaxLeakLogRecords = 100001;

// No record reads further than this from its start, so the parser needs no more of the file at
// once.
constexpr size_t kLeakLogReach = sizeof(uint32_t) + LeakLogFormat::kMaxBodySize;

// Parses the records that follow the file's header a piece at a time, as they are read, so that no
// file is too large for the address space. Gives what one parse of the whole area would give.
class LeakLogParser {
 public:
  // `bytes` are those that the last call left, followed by those read since; `atEnd` when they
  // reach the end of the file. Answers how many of the first of them it is done with: unless at the
  // end, fewer than kLeakLogReach remain, and the caller hands those in again.
  size_t Parse(std::string_view bytes, bool atEnd);

  bool IsDamaged() const { return m_bDamaged; }

  // Once at the end: newest first and otherwise in file order, or nothing when damaged.
  std::optional<LeakLogRecords> TakeRecords();

 private:
  bool ParseRecord(std::string_view& bytes);

  LeakLogRecords m_records;
  bool m_bDamaged = false;
  // Within a gap: where the next bytes are to be searched for the next record's body.
  std::optional<size_t> m_gapSearch;
};

// The records that follow the file's header, newest first and otherwise in file order. One without
// a time or with an unusable text is left out. Nothing when the records' frames are damaged.
std::optional<LeakLogRecords> ParseLeakLogRecords(std::string_view bytes);
