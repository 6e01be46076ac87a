// How records become rows. Formats are constants, so any thread may use one at any time.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "sdk/TarnDataLogic.h"
#include "ui/list/ListTypes.h"

// A record's values, of any length. Nothing, or the empty text, when it has no such value.
std::optional<std::string> GetRawString(TARN::ITarnData& record, const char* key);
CString GetStringValue(TARN::ITarnData& record, const char* key);
std::optional<int> GetIntValue(TARN::ITarnData& record, const char* key);

// In decimal; 0 when the record has none.
CString FormatNumber(TARN::ITarnData& record, const char* key);

// When an alarm was first raised and, if `countKey` says that it was repeated, last.
CString FormatTimeRange(TARN::ITarnData& record, const char* countKey);

struct RowField {
  // The width of a cell that is kept with its row and exported, but has no plain column.
  static constexpr int kUnseen = 0;

  const wchar_t* title;
  int width;
  const char* key = nullptr;  // Null for the row's number.
  CString (*format)(TARN::ITarnData& record, const char* key) = GetStringValue;
};

// The last column of a list whose rows can be acted on.
struct OperationColumn {
  const wchar_t* title;
  int width;
  const wchar_t* keywords;
};

struct RowFormat {
  ListRow GetTitles() const;
  ListHeader GetHeader() const;

  // Nothing for a record that lacks the required number.
  std::optional<ListRow> FormatRow(TARN::ITarnData& record, int rowNumber) const;

  std::span<const RowField> fields;
  int tipColumn = -1;
  const char* requiredNumber = nullptr;
  bool checkBoxes = false;
  std::optional<OperationColumn> operations = {};
};
