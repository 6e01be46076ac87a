// Workbooks of text cells, saved in the Excel 97 format (.xls).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/workbook/TextPool.h"

class CWorksheet {
 public:
  // The limits of the file format.
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;
  static constexpr size_t kMaxTextLength = 32767;

  struct Cell {
    uint16_t row;
    uint16_t column;
    uint32_t text;  // Its index in the workbook's text pool.
  };

  explicit CWorksheet(CTextPool& texts) : m_texts(texts) {}

  // False when a sheet has no such cell. A null text puts "NULL", an empty one leaves the cell
  // empty, and one that is too long is cut, never within a surrogate pair. Half a pair, for which
  // some readers refuse the whole file, becomes U+FFFD. Cells may be set in any order, but row by
  // row is the fast one.
  bool SetText(int row, int column, const wchar_t* text);

  // The cells that hold a text, by row and then by column.
  const std::vector<Cell>& GetCells() const { return m_cells; }

 private:
  CTextPool& m_texts;
  std::vector<Cell> m_cells;
};

// Everything stays in memory until Save. When memory runs out, SetText and AddSheet throw.
class CWorkbook {
 public:
  // Starts with one empty sheet. Sheets are named "Sheet1", "Sheet2" and so on.
  CWorkbook() { AddSheet(); }
  CWorkbook(const CWorkbook&) = delete;
  CWorkbook& operator=(const CWorkbook&) = delete;

  // References to sheets stay valid as long as the workbook.
  CWorksheet& AddSheet() { return m_sheets.emplace_back(m_texts); }
  CWorksheet& GetSheet(size_t index) { return m_sheets.at(index); }

  // Replaces a file of that name. A failure leaves no partial file, and an existing one as it was.
  [[nodiscard]] bool Save(const wchar_t* path) const;

 private:
  CTextPool m_texts;
  std::deque<CWorksheet> m_sheets;
};
