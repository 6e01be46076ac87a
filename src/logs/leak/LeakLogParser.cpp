#include "logs/leak/LeakLogParser.h"

#include <algorithm>
#include <cstring>

#include "sdk/LeakLogFormat.h"

using namespace LeakLogFormat;

namespace {

constexpr size_t kSizeField = sizeof(uint32_t);
// Fewer bytes at the end of the file are not looked at.
constexpr size_t kMinRecordSize = 7;
// The fields of a body may run past its size, but never past the size's own reach.
static_assert(kSizeField + 1 + 3 * sizeof(uint32_t) + 3 * kSizeField + kMaxResultSize +
                  kMaxDescriptionSize + kMaxDetailSize + sizeof(uint32_t) <=
              kLeakLogReach);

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

}  // namespace

size_t LeakLogParser::Parse(std::string_view bytes, bool atEnd) {
  const size_t given = bytes.size();
  while (!m_bDamaged) {
    if (m_gapSearch) {
      // A size of 0 begins a gap. The next record is the one whose body begins at the next marker.
      const size_t marker = bytes.find(kBodyBegin, *m_gapSearch);
      if (marker != bytes.npos) {
        bytes.remove_prefix(marker - kSizeField);
        m_gapSearch.reset();
        continue;
      }
      if (atEnd) break;
      // The marker may be the next byte read, and its record begins a size field before it.
      const size_t searched = std::max(*m_gapSearch, bytes.size());
      const size_t done = bytes.size() > kSizeField ? bytes.size() - kSizeField : 0;
      bytes.remove_prefix(done);
      m_gapSearch = searched - done;
      break;
    }
    if (bytes.size() < (atEnd ? kMinRecordSize : kLeakLogReach) || !ParseRecord(bytes)) break;
  }
  return given - bytes.size();
}

// Removes the record at the front of `bytes`, which reach the end of the file or kLeakLogReach
// further, and answers false when the frames are damaged.
bool LeakLogParser::ParseRecord(std::string_view& bytes) {
  std::string_view body = bytes;
  uint32_t size = 0;
  if (!TakeNumber(body, size) || size > kMaxBodySize || size > body.size()) {
    m_bDamaged = true;
    return false;
  }
  if (size == 0) {
    m_gapSearch = 2 * kSizeField;
    return true;
  }

  LeakLogRecord record;
  const Body outcome = ReadBody(body, size, record);
  if (outcome == Body::kDamaged) {
    m_bDamaged = true;
    return false;
  }
  if (outcome == Body::kRead) {
    if (m_records.size() == kMaxLeakLogRecords) m_records.pop_front();
    if (record.time != 0) m_records.push_back(std::move(record));
  }
  bytes = body.substr(size);
  return true;
}

std::optional<LeakLogRecords> LeakLogParser::TakeRecords() {
  if (m_bDamaged) return std::nullopt;
  m_records.sort([](const LeakLogRecord& a, const LeakLogRecord& b) { return a.time > b.time; });
  return std::move(m_records);
}

std::optional<LeakLogRecords> ParseLeakLogRecords(std::string_view bytes) {
  LeakLogParser parser;
  parser.Parse(bytes, true);
  return parser.TakeRecords();
}
