// From the records of the vulnerability log to what its two tabs list.
#pragma once

#include <array>
#include <deque>
#include <functional>

#include "logs/leak/LeakLogParser.h"
#include "platform/window/String.h"

struct LeakLogItem {
  // When records were merged, this is the newest of their times, `record.time` the earliest, and
  // `record.count` the sum of their counts.
  int64_t latestTime = 0;
  LeakLogRecord record;
  CString localIp;
  CString localPort;
  CString remoteIp;
  CString remotePort;

  // The connection and the description: what is searched, and what makes two records the same.
  using Key = std::array<std::wstring_view, 5>;
  Key GetKey() const {
    return {localIp.View(), localPort.View(), remoteIp.View(), remotePort.View(),
            record.description};
  }

  // Case matters. Every item contains the empty text.
  bool Contains(std::wstring_view text) const;
};

using LeakLogItems = std::deque<LeakLogItem>;

// What follows the first `label` in the text, up to a blank or the text's end.
CString ExtractLabelValue(std::wstring_view text, std::wstring_view label);

// Fills in the item's addresses and ports.
void SplitConnectionText(std::wstring_view detail, LeakLogItem& item);

// Takes records that are newest first and gives items that are, by `latestTime`. Records that name
// no connection are left out. The rest is dropped as soon as `isWanted` answers false.
LeakLogItems MakeLeakLogItems(LeakLogRecords records, bool merge,
                              const std::function<bool()>& isWanted);
