#include "platform/workbook/TextPool.h"

#include <algorithm>
#include <functional>

namespace {

constexpr size_t kBlockLength = 256 * 1024;
constexpr size_t kFirstSlotCount = 1024;

}  // namespace

uint32_t CTextPool::Intern(std::wstring_view text) {
  if (m_texts.size() * 2 >= m_slots.size()) GrowSlots();

  const auto hash = static_cast<uint32_t>(std::hash<std::wstring_view>()(text));
  const size_t mask = m_slots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = m_slots[at];
    if (slot.number == 0) {
      m_texts.push_back(Store(text));
      slot = {hash, GetCount()};
      return slot.number - 1;
    }
    if (slot.hash == hash && Get(slot.number - 1) == text) return slot.number - 1;
  }
}

std::wstring_view CTextPool::Store(std::wstring_view text) {
  if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < text.size()) {
    m_blocks.emplace_back().reserve(std::max(kBlockLength, text.size()));
  }
  std::vector<wchar_t>& block = m_blocks.back();
  const size_t start = block.size();
  block.insert(block.end(), text.begin(), text.end());
  return {block.data() + start, text.size()};
}

void CTextPool::GrowSlots() {
  std::vector<Slot> slots(std::max(kFirstSlotCount, m_slots.size() * 2));
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : m_slots) {
    if (slot.number == 0) continue;
    size_t at = slot.hash & mask;
    while (slots[at].number != 0)
      at = (at + 1) & mask;
    slots[at] = slot;
  }
  m_slots = std::move(slots);
}
