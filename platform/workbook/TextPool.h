#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The distinct texts of a workbook, numbered from 0 in the order of their arrival. A log repeats
// itself a lot, and the file format too stores each text once.
class CTextPool {
 public:
  // The index of the text, which is added unless the pool has it.
  uint32_t Intern(std::wstring_view text);

  uint32_t GetCount() const { return static_cast<uint32_t>(m_texts.size()); }
  std::wstring_view Get(uint32_t index) const { return m_texts[index]; }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t number = 0;  // The text's index plus 1, or 0 in a free slot.
  };

  std::wstring_view Store(std::wstring_view text);
  void GrowSlots();

  // The characters, in blocks that never move: a 32-bit process has no room to double one buffer.
  std::vector<std::vector<wchar_t>> m_blocks;
  std::vector<std::wstring_view> m_texts;
  // A hash table with linear probing. Its size is a power of two, and it is at most half full.
  std::vector<Slot> m_slots;
};
