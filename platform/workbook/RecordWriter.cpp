#include "platform/workbook/RecordWriter.h"

#include <algorithm>

void CRecordWriter::Begin(RecordType type) {
  m_size = 0;
  Put(type, uint16_t{0});
}

void CRecordWriter::End() {
  const auto bodySize = static_cast<uint16_t>(m_size - kHeaderSize);
  BytesOf(bodySize).copy(m_record + sizeof(RecordType), sizeof bodySize);
  m_stream.Append({m_record, m_size});
}

void CRecordWriter::PutName(std::wstring_view name) {
  constexpr bool kWide = true;
  Put(static_cast<uint8_t>(name.size()), kWide);
  PutUnits(name, kWide);
}

CRecordWriter::TextPlace CRecordWriter::PutText(std::wstring_view text) {
  // A text of Latin-1 characters only is stored with one byte for each.
  const bool wide = std::ranges::any_of(text, [](wchar_t unit) { return unit > 0xFF; });
  const auto length = static_cast<uint16_t>(text.size());

  // The length, the width and the first character, which may be a pair, cannot be parted.
  if (GetRoom() < sizeof length + sizeof wide + 2 * sizeof(wchar_t)) Continue();
  const TextPlace place{static_cast<uint32_t>(m_stream.GetPosition() + m_size),
                        static_cast<uint16_t>(m_size)};
  Put(length);

  // Every piece begins with the width. Readers decode piece by piece, so a pair stays in one.
  for (;;) {
    Put(wide);
    size_t count = std::min(text.size(), GetRoom() / (wide ? sizeof(wchar_t) : 1));
    if (count < text.size() && IS_SURROGATE_PAIR(text[count - 1], text[count])) --count;
    PutUnits(text.substr(0, count), wide);
    text.remove_prefix(count);
    if (text.empty()) return place;
    Continue();
  }
}

void CRecordWriter::Continue() {
  End();
  Begin(RecordType::kContinue);
}

void CRecordWriter::PutUnits(std::wstring_view text, bool wide) {
  if (wide) {
    PutBytes({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)});
  } else {
    std::ranges::transform(text, m_record + m_size,
                           [](wchar_t unit) { return static_cast<char>(unit); });
    m_size += text.size();
  }
}
