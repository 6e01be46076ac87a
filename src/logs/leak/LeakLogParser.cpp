#include "logs/leak/LeakLogParser.h"

#include <algorithm>
#include <cstring>

#include "sdk/LeakLogFormat.h"

using namespace LeakLogFormat;

namespace {

constexpr size_t kSizeField = sizeof(uint32_t);
// Fewer bytes at the end of the file are not looked at.
constexpr size_t kMinRecordSize = 7;

// Each Take removes its field from the front of `bytes`, or answers false.

bool TakeNumber(std::string_view& bytes, uint32_t& number) {
  if (bytes.size() < sizeof number) return false;
  std::memcpy(&number, bytes.data(), sizeof number);
  bytes.remove_prefix(sizeof number);
  return true;
}

// The text ends at its first zero, and an odd byte at its end is dropped.
bool TakeText(std::string_view& bytes, size_t maxSize, std::wstring& text) {
  uint32_t size = 0;
  if (!TakeNumber(bytes, size) || size == 0 || size > maxSize || size > bytes.size()) return false;

  char16_t units[kMaxDetailSize / sizeof(char16_t) + 1];
  std::memcpy(units, bytes.data(), size);
  text.assign(units, std::find(units, units + size / sizeof(char16_t), u'\0'));
  bytes.remove_prefix(size);
  return true;
}

enum class Body { kRead, kSkipped, kDamaged };

// `bytes` runs from the body to the end of the file: that, not `size`, bounds the fields.
Body ReadBody(std::string_view bytes, size_t size, LeakLogRecord& record) {
  if (bytes.front() != kBodyBegin || bytes[size - 1] != kBodyEnd) return Body::kDamaged;

  std::string_view rest = bytes.substr(sizeof kBodyBegin);
  uint32_t time = 0;
  if (!TakeNumber(rest, time) || !TakeNumber(rest, record.number1) ||
      !TakeNumber(rest, record.number2) || !TakeText(rest, kMaxResultSize, record.result) ||
      !TakeText(rest, kMaxDescriptionSize, record.description) ||
      !TakeText(rest, kMaxDetailSize, record.detail)) {
    return Body::kSkipped;
  }
  record.time = time;
  if (!TakeNumber(rest, record.count)) return Body::kDamaged;

  const size_t used = bytes.size() - rest.size() + sizeof kBodyEnd;
  return size <= used ? Body::kRead : Body::kDamaged;
}

// A size of 0 begins a gap. The next record is the one whose body begins at the next marker.
std::string_view SkipGap(std::string_view bytes) {
  const size_t marker = bytes.find(kBodyBegin, 2 * kSizeField);
  return marker == bytes.npos ? std::string_view() : bytes.substr(marker - kSizeField);
}

}  // namespace

std::optional<LeakLogRecords> ParseLeakLogRecords(std::string_view bytes) {
  LeakLogRecords records;
  while (bytes.size() >= kMinRecordSize) {
    std::string_view body = bytes;
    uint32_t size = 0;
    if (!TakeNumber(body, size) || size > kMaxBodySize || size > body.size()) return std::nullopt;
    if (size == 0) {
      bytes = SkipGap(bytes);
      continue;
    }

    LeakLogRecord record;
    const Body outcome = ReadBody(body, size, record);
    if (outcome == Body::kDamaged) return std::nullopt;
    if (outcome == Body::kRead) {
      if (records.size() == kMaxLeakLogRecords) records.pop_front();
      if (record.time != 0) records.push_back(std::move(record));
    }
    bytes = body.substr(size);
  }
  records.sort([](const LeakLogRecord& a, const LeakLogRecord& b) { return a.time > b.time; });
  return records;
}
