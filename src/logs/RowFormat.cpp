/*
 * Reads single values out of a record and, led by a table of fields, turns them into the cells,
 * titles and header of a list. Missing values become empty text or 0, except the required number,
 * whose absence drops the record.
 */
#include "logs/RowFormat.h"

#include <cstring>

std::optional<std::string> GetRawString(TARN::ITarnData& record, const char* key) {
  int size = 0;
  if (record.GetString(key, nullptr, &size) != TARN::kBufferTooSmall || size < 1) {
    return std::nullopt;
  }
  // The first call only asked for the size. One byte is added as room for a terminator: a reported
  // 5 gives a buffer of 6, and the resize below cuts at the first null.
  std::string text(++size, '\0');
  if (record.GetString(key, text.data(), &size) != TARN::kOk) return std::nullopt;
  text.resize(std::strlen(text.c_str()));
  return text;
}

CString GetStringValue(TARN::ITarnData& record, const char* key) {
  return FromUtf8(GetRawString(record, key).value_or(""));
}

std::optional<int> GetIntValue(TARN::ITarnData& record, const char* key) {
  int value = 0;
  if (record.GetInt(key, &value) != TARN::kOk) return std::nullopt;
  return value;
}

CString FormatNumber(TARN::ITarnData& record, const char* key) {
  return FormatText(L"%d", GetIntValue(record, key).value_or(0));
}

CString FormatTimeRange(TARN::ITarnData& record, const char* countKey) {
  const CString begin = GetStringValue(record, "beginTime");
  // An empty optional compares less than any number, so a record without a count also shows just
  // its begin time.
  if (GetIntValue(record, countKey) <= 1) return begin;
  const CString end = GetStringValue(record, "endTime");
  return end.IsEmpty() || end.CompareNoCase(begin) == 0 ? begin : begin + L" - " + end;
}

ListRow RowFormat::GetTitles() const {
  ListRow titles;
  for (const RowField& field : fields)
    titles.emplace_back(field.title);
  return titles;
}

ListHeader RowFormat::GetHeader() const {
  ListHeader header;
  for (const RowField& field : fields) {
    // Cells are still made for unseen fields, so a cell's index follows `fields`, not the visible
    // columns.
    if (field.width != RowField::kUnseen) header.emplace_back(field.title, field.width);
  }
  return header;
}

std::optional<ListRow> RowFormat::FormatRow(TARN::ITarnData& record, int rowNumber) const {
  // Only absence counts; a required number of 0 passes.
  if (requiredNumber && !GetIntValue(record, requiredNumber)) return std::nullopt;
  ListRow cells;
  cells.reserve(fields.size());
  for (const RowField& field : fields) {
    cells.push_back(field.key ? field.format(record, field.key) : FormatText(L"%d", rowNumber));
  }
  return cells;
}
