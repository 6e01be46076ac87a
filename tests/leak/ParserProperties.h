#pragma once

#include "logs/leak/LeakLogParser.h"

// What holds for any input at all. The fuzzer and the replay of its corpus both check it.
inline bool ParsesSoundly(std::string_view bytes) {
  const std::optional<LeakLogRecords> records = ParseLeakLogRecords(bytes);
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
