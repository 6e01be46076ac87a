/*
 * Checks how log bytes become records and how records become list items. Bytes built field by
 * field go through ParseLeakLogRecords, or through ParseInPieces a part at a time, and
 * MakeLeakLogItems then merges, filters and orders the records. The cases keep three outcomes
 * apart: a record is kept, a bad record is skipped while its neighbours stay, or damage leaves the
 * parse without a result.
 */
#include "logs/leak/LeakLogItems.h"
#include "tests/leak/ParserProperties.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/Test.h"

namespace {

// The counts of the records, by which the cases tell them apart.
using Counts = std::vector<uint32_t>;

std::optional<Counts> ParseCounts(const std::string& bytes) {
  const std::optional<LeakLogRecords> records = ParseLeakLogRecords(bytes);
  // No value means damage, while an empty list means that the bytes parsed but held no usable
  // record.
  if (!records) return std::nullopt;
  Counts counts;
  for (const LeakLogRecord& record : *records)
    counts.push_back(record.count);
  return counts;
}

TEST(LeakLogParser, ReadsEveryField) {
  // The time must not turn negative at its highest bit. The odd last byte of the result is
  // dropped, the description ends at its embedded null, and the detail is one character made of
  // two UTF-16 units.
  const auto records = ParseLeakLogRecords(Bytes({.time = 0xFFFFFFFF,
                                                  .number1 = 7,
                                                  .number2 = 8,
                                                  .result = Utf16(L"奇") + "x",
                                                  .description = Utf16({L"a\0b", 3}),
                                                  .detail = Utf16(L"\U00020BB7"),
                                                  .count = 9}));
  ASSERT_TRUE(records && records->size() == 1);
  const auto& [time, number1, number2, result, description, detail, count] = records->front();
  EXPECT_EQ(std::tie(time, number1, number2, result, description, detail, count),
            std::tuple(0xFFFFFFFFll, 7u, 8u, L"奇", L"a", L"\U00020BB7", 9u));
}

TEST(LeakLogParser, KeepsSkipsOrGivesUp) {
  const std::string one = Bytes({.count = 1}), two = Bytes({.count = 2});
  const std::string body = RawRecord().Body();
  const auto text = [](size_t size) { return std::string(size, 'x'); };
  constexpr auto kDamaged = std::nullopt;
  // The text limits count whole UTF-16 units: 61 bytes are 30 units and an odd byte, 62 are 31
  // units and too long. The same step parts 2045 from 2046 and 4093 from 4094. A body may have
  // 6234 bytes, "b" and "e" included; one more is damage. A text size of 0xFFFFFFFE would wrap a
  // 32-bit sum of offset and size, yet it must cost just its own record.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<Counts> expected;
  } cases[] = {
      {"newest first, else file order", one + Bytes({.time = 5, .count = 3}) + two, {{3, 1, 2}}},
      {"six bytes at the end", one + text(6), Counts{1}},
      {"seven bytes at the end", one + text(7), kDamaged},
      {"no time", Bytes({.time = 0}) + two, Counts{2}},
      {"longest texts",
       Bytes({.result = text(61), .description = text(2045), .detail = text(4093)}), Counts{1}},
      {"long result", Bytes({.result = text(62)}) + two, Counts{2}},
      {"long description", Bytes({.description = text(2046)}) + two, Counts{2}},
      {"long detail", Bytes({.detail = text(4094)}) + two, Counts{2}},
      {"empty text", Bytes({.result = ""}) + two, Counts{2}},
      {"text size that wraps", WithSize(body.substr(0, 13) + Le32(0xFFFFFFFE) + "e") + two,
       Counts{2}},
      {"text past the end", one + WithSize(body.substr(0, 60) + "e"), Counts{1}},
      {"numbers past the end", one + WithSize("bxxe"), Counts{1}},
      {"count past the end", WithSize(body.substr(0, body.size() - 3) + "e"), kDamaged},
      {"gap", one + Le32(0) + "bbbb" + text(9) + two, {{1, 2}}},
      {"gap without a record", one + Le32(0) + text(40), Counts{1}},
      {"wrong first byte", WithSize("x" + body.substr(1)), kDamaged},
      {"wrong last byte", Bytes({.end = "x"}), kDamaged},
      {"byte after the count", Bytes({.end = "xe"}), kDamaged},
      {"truncated", one + two.substr(0, two.size() - 1), kDamaged},
      {"largest body", WithSize("b" + text(6232) + "e") + two, Counts{2}},
      {"too large a body", WithSize("b" + text(6233) + "e") + two, kDamaged},
  };
  for (const auto& [name, bytes, expected] : cases)
    EXPECT_EQ(ParseCounts(bytes), expected) << name;
}

// The reader hands the parser a file a piece at a time: wherever the pieces end, within a record,
// a size or a long gap, the records are those of one parse of the whole.
TEST(LeakLogParser, GivesTheSameInPiecesAsWhole) {
  // At three times the reach, a gap that the parser held on to instead of dropping would make
  // ParseInPieces return false.
  const std::string gap = Le32(0) + std::string(3 * kLeakLogReach, 'x');
  std::string bytes;
  // The times repeat in a cycle of seven, so records with equal times lie in different pieces and
  // must still keep file order. From count 35 on, the description has 35 * 60 = 2100 bytes or
  // more, which is over the limit, so skipped records are covered too.
  for (uint32_t count = 1; count <= 40; ++count) {
    bytes +=
        Bytes({.time = count % 7 + 1, .description = std::string(count * 60, 'd'), .count = count});
    if (count % 10 == 0) bytes += gap;
  }
  const struct {
    const char* name;
    std::string bytes;
    bool parses;
  } files[] = {
      {"records and gaps", bytes, true},
      {"a gap at the end", bytes + gap, true},
      {"damage after many records", bytes + Bytes({.end = "x"}) + bytes, false},
  };
  for (const auto& [name, file, parses] : files) {
    const std::optional<LeakLogRecords> whole = ParseLeakLogRecords(file);
    // Damage takes away the records before it as well, however many pieces had already been
    // parsed.
    ASSERT_EQ(whole.has_value(), parses) << name;
    // Pieces of 1 and 5 bytes end inside the four-byte sizes; the next two lie at the edge of what
    // the parser may hold.
    for (const size_t piece :
         {size_t{1}, size_t{5}, kLeakLogReach - 1, kLeakLogReach, size_t{65536}}) {
      std::optional<LeakLogRecords> inPieces;
      EXPECT_TRUE(ParseInPieces(file, piece, inPieces)) << name << " " << piece;
      EXPECT_EQ(inPieces, whole) << name << " " << piece;
    }
  }
}

// Writes an item as "first-latest xCount local address|port|remote address|port". value() throws
// on damaged bytes, so callers must pass bytes that parse.
std::vector<CString> Describe(const std::string& bytes, bool merge) {
  std::vector<CString> lines;
  for (const LeakLogItem& item :
       MakeLeakLogItems(ParseLeakLogRecords(bytes).value(), merge, [] { return true; })) {
    lines.push_back(FormatText(L"%d-%d x%u %s|%s|%s|%s", int(item.record.time),
                               int(item.latestTime), item.record.count, item.localIp,
                               item.localPort, item.remoteIp, item.remotePort));
  }
  return lines;
}

using Lines = std::vector<CString>;

TEST(LeakLogItems, OnlyAlarmsMergeAndOnlyTheSameConnection) {
  // Joined without a separator, "1.1" and "180" give the same text as "1.11" and "80" below, so a
  // merge has to compare the fields one by one.
  const std::string same = Connection(L"1.1", L"180", L"b", L"2");
  const std::string bytes = Bytes({.time = 10, .detail = same, .count = 1}) +
                            Bytes({.time = 30, .detail = same, .count = 2}) +
                            Bytes({.time = 20, .detail = same, .count = 4}) +
                            Bytes({.time = 25, .detail = Connection(L"1.11", L"80", L"b", L"2")}) +
                            Bytes({.time = 5, .description = Utf16(L"另一个"), .detail = same});
  // The counts add up to 1 + 2 + 4 = 7 over the times 10 to 30. The latest time decides the order,
  // so this row comes before the one at 25. Another description prevents a merge even on the same
  // connection.
  EXPECT_EQ(Describe(bytes, true),
            Lines({L"10-30 x7 1.1|180|b|2", L"25-25 x1 1.11|80|b|2", L"5-5 x1 1.1|180|b|2"}));
  EXPECT_EQ(Describe(bytes, false),
            Lines({L"30-30 x2 1.1|180|b|2", L"25-25 x1 1.11|80|b|2", L"20-20 x4 1.1|180|b|2",
                   L"10-10 x1 1.1|180|b|2", L"5-5 x1 1.1|180|b|2"}));
  // The sum 0xFFFFFFFF + 1 would wrap to 0; the count stays at its maximum instead.
  EXPECT_EQ(Describe(Bytes({.detail = same, .count = 0xFFFFFFFF}) + Bytes({.detail = same}), true),
            Lines({L"1-1 x4294967295 1.1|180|b|2"}));
}

TEST(LeakLogItems, WhatIsLeftOutAndTheOrderWithinASecond) {
  // The first record is left out for its number1 of 1, the second for having no connection in its
  // detail. The third has number2 set as well and stays.
  const std::string bytes =
      Bytes({.number1 = 1}) + Bytes({.detail = Utf16(L"没有连接")}) +
      Bytes({.number1 = 1, .number2 = 1, .detail = Connection(L"1", L"9", L"", L"")}) +
      Bytes({.detail = Connection(L"12", L"3", L"", L"")}) +
      Bytes({.detail = Utf16(L"远端端口:7 远端端口:8 本地端口: 9")});
  // Within one second the local addresses run downwards as text: "12", "1", then the empty one. In
  // the last record the first remote port wins, and the space before the 9 leaves the local port
  // empty.
  EXPECT_EQ(Describe(bytes, false), Lines({L"1-1 x1 12|3||", L"1-1 x1 1|9||", L"1-1 x1 |||7"}));
}

}  // namespace
