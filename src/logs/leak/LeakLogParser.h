// Needs nothing of Windows, so that scripts/fuzz can build it with the host's sanitizers.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

struct LeakLogRecord {
  int64_t time = 0;  // Seconds since 1970, UTC.
  uint32_t number1 = 0;
  uint32_t number2 = 0;
  std::wstring result;
  std::wstring description;
  std::wstring detail;
  uint32_t count = 0;  // How many occurrences the record stands for.
};

using LeakLogRecords = std::list<LeakLogRecord>;

// Of a longer file, the records at its end are kept.
constexpr size_t kMaxLeakLogRecords = 100001;

// The records that follow the file's header, newest first and otherwise in file order. One without
// a time or with an unusable text is left out. Nothing when the records' frames are damaged.
std::optional<LeakLogRecords> ParseLeakLogRecords(std::string_view bytes);
