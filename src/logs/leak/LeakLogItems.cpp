/*
 * Turns log records into list items: each is split into addresses and ports, dropped if it names
 * none, and, when merging, added to the newer item with the same key. At the end, items of the
 * same second are put into a fixed order.
 */
#include "logs/leak/LeakLogItems.h"

#include <algorithm>
#include <ranges>
#include <unordered_map>

#include "sdk/LeakLogFormat.h"

namespace {

struct KeyHash {
  size_t operator()(const LeakLogItem::Key& key) const {
    size_t hash = 0;
    for (const std::wstring_view field : key) {
      hash = hash * 31 + std::hash<std::wstring_view>()(field);
    }
    return hash;
  }
};

std::optional<LeakLogItem> MakeItem(LeakLogRecord record) {
  if (record.number1 == 1 && record.number2 == 0) return std::nullopt;

  LeakLogItem item;
  SplitConnectionText(record.detail, item);
  // One of the four parts is enough to keep a record.
  if (item.localIp.IsEmpty() && item.localPort.IsEmpty() && item.remoteIp.IsEmpty() &&
      item.remotePort.IsEmpty()) {
    return std::nullopt;
  }
  item.latestTime = record.time;
  item.record = std::move(record);
  return item;
}

void MergeOlder(LeakLogRecord& sum, const LeakLogRecord& older) {
  // Records come newest first, so each merged one moves `time` further back while latestTime
  // stays. Times 300, 200 and 100 end as latestTime 300 and time 100.
  sum.time = older.time;
  // Stops at the maximum instead of wrapping: 4294967290 plus 10 adds only 5.
  sum.count += std::min(older.count, UINT32_MAX - sum.count);
}

// Items of the same second are listed by their five texts, read as one.
void OrderWithinSeconds(LeakLogItems& items) {
  const auto byTexts = [](const LeakLogItem& a, const LeakLogItem& b) {
    const LeakLogItem::Key left = a.GetKey(), right = b.GetKey();
    return std::ranges::lexicographical_compare(left | std::views::join, right | std::views::join);
  };
  for (auto first = items.begin(); first != items.end();) {
    const auto end = std::find_if(first, items.end(), [&](const LeakLogItem& item) {
      return item.latestTime != first->latestTime;
    });
    if (end - first > 1) std::stable_sort(first, end, byTexts);
    first = end;
  }
}

}  // namespace

bool LeakLogItem::Contains(std::wstring_view text) const {
  // Fields are searched one by one, so a text that spans two of them is not found.
  return std::ranges::any_of(
      GetKey(), [&](std::wstring_view field) { return field.find(text) != field.npos; });
}

CString ExtractLabelValue(std::wstring_view text, std::wstring_view label) {
  const size_t at = text.find(label);
  // find would report an empty label at 0, hence the separate test. In "a=1 b=2" the label "b=" is
  // at 4; 6 characters go and "2" remains, as no blank follows.
  if (label.empty() || at == text.npos) return {};
  text.remove_prefix(at + label.size());
  return CString(text.substr(0, text.find(L' ')));
}

void SplitConnectionText(std::wstring_view detail, LeakLogItem& item) {
  item.localIp = ExtractLabelValue(detail, LeakLogFormat::kLocalIpLabel);
  item.localPort = ExtractLabelValue(detail, LeakLogFormat::kLocalPortLabel);
  item.remoteIp = ExtractLabelValue(detail, LeakLogFormat::kRemoteIpLabel);
  item.remotePort = ExtractLabelValue(detail, LeakLogFormat::kRemotePortLabel);
}

LeakLogItems MakeLeakLogItems(LeakLogRecords records, bool merge,
                              const std::function<bool()>& isWanted) {
  LeakLogItems items;
  // Points into `items`, which do not move until they are sorted.
  std::unordered_map<LeakLogItem::Key, LeakLogItem*, KeyHash> byKey;
  if (merge) byKey.reserve(records.size());

  // Each record is freed once handled. When isWanted answers false, the items made so far are
  // still ordered and returned.
  for (; !records.empty() && isWanted(); records.pop_front()) {
    std::optional<LeakLogItem> item = MakeItem(std::move(records.front()));
    if (!item) continue;

    LeakLogItem& added = items.emplace_back(std::move(*item));
    if (!merge) continue;
    const auto [found, isNew] = byKey.emplace(added.GetKey(), &added);
    if (isNew) continue;
    MergeOlder(found->second->record, added.record);
    // The key of the dropped item was not inserted, so no view in the map points into it, and a
    // deque's pop_back leaves the other items in place.
    items.pop_back();
  }
  OrderWithinSeconds(items);
  return items;
}
