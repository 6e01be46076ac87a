#pragma once

#include <string>

#include "logs/leak/LeakLogParser.h"

// As the reader parses a file: `piece` more bytes at a time after those that the parser left.
// False when the parser held on to more than it may.
inline bool ParseInPieces(std::string_view bytes, size_t piece,
                          std::optional<LeakLogRecords>& records) {
  LeakLogParser parser;
  std::string held;
  for (bool atEnd = false; !atEnd && !parser.IsDamaged();) {
    const std::string_view next = bytes.substr(0, piece);
    bytes.remove_prefix(next.size());
    held += next;
    atEnd = next.empty();
    held.erase(0, parser.Parse(held, atEnd));
    if (!atEnd && !parser.IsDamaged() && held.size() >= kLeakLogReach) return false;
  }
  records = parser.TakeRecords();
  return true;
}

// What holds for any input at all. The fuzzer and the replay of its corpus both check it.
inline bool ParsesSoundly(std::string_view bytes) {
  const std::optional<LeakLogRecords> records = ParseLeakLogRecords(bytes);
  for (const size_t piece : {1, 4099}) {
    std::optional<LeakLogRecords> inPieces;
    if (!ParseInPieces(bytes, piece, inPieces) || inPieces != records) return false;
  }
  if (!records) return true;

  const auto fits = [](const std::wstring& text, size_t limit) {
    return text.size() < limit && text.find(L'\0') == text.npos;
  };
  int64_t newer = UINT32_MAX;
  for (const LeakLogRecord& record : *records) {
    if (record.time <= 0 || record.time > newer || !fits(record.result, 31) ||
        !fits(record.description, 1023) || !fits(record.detail, 2047)) {
      return false;
    }
    newer = record.time;
  }
  return records->size() <= bytes.size() / 6;
}
