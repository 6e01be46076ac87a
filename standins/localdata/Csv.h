// The exported white list: RFC 4180 in UTF-8 with a byte-order mark, a header and a record for each
// entry. A cell that a spreadsheet would run as a formula is written after an apostrophe.
#pragma once

#include <functional>

#include "standins/localdata/Entry.h"

namespace localdata {

std::string FormatCsvHeader();
std::string FormatCsvRecord(const Entry& entry);

// Takes a file in pieces of any size. Throws TaskError for the first thing that is malformed.
class CsvParser {
 public:
  explicit CsvParser(std::function<void(Entry)> onEntry) : m_onEntry(std::move(onEntry)) {}

  void Feed(std::string_view bytes);
  void Finish();

 private:
  enum class State { CellStart, Plain, Quoted, AfterQuote, AfterReturn };

  void Take(char byte);
  void EndCell();
  void EndRecord();

  std::function<void(Entry)> m_onEntry;
  State m_state = State::CellStart;
  size_t m_position = 0;
  size_t m_markLength = 0;
  std::string m_cell;
  std::vector<std::string> m_cells;
  bool m_hasHeader = false;
};

}  // namespace localdata
