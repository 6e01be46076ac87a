#include "platform/workbook/WorkbookStream.h"

#include <algorithm>
#include <span>

#include "platform/window/String.h"
#include "platform/workbook/RecordWriter.h"

namespace {

using Cell = CWorksheet::Cell;

constexpr uint16_t kCodePageUtf16 = 1200;
// Excel expects four fonts and fifteen formats of styles before the default format of cells.
constexpr int kFontCount = 4;
constexpr uint16_t kStyleFormatCount = 15;
constexpr uint16_t kDefaultCellFormat = kStyleFormatCount;

enum class Substream : uint16_t { kGlobals = 0x05, kWorksheet = 0x10 };

// The bodies of the records. Lengths are in twentieths of a point.

struct BeginOfFile {
  uint16_t version = 0x0600;
  Substream substream;
  uint16_t build = 0x0DBB;
  uint16_t year = 1996;
  uint32_t history = 0x1;  // Last saved on Windows.
  uint32_t lowestVersion = 6;
};

struct WorkbookWindow {
  uint16_t left = 360, top = 360, width = 18000, height = 11000;
  uint16_t flags = 0x38;  // Both scroll bars and the sheets' tabs.
  uint16_t activeSheet = 0;
  uint16_t firstShownTab = 0;
  uint16_t selectedSheetCount = 1;
  uint16_t tabsWidthPerMille = 600;
};

struct Font {
  uint16_t height = 200;
  uint16_t flags = 0;
  uint16_t colour = 0x7FFF;  // The window's text colour.
  uint16_t weight = FW_NORMAL;
  uint16_t script = 0;
  uint8_t underline = 0, family = 0, charset = GB2312_CHARSET, reserved = 0;
};

struct CellFormat {
  static constexpr uint16_t kLockedCellOfNormalStyle = 0x0001;
  static constexpr uint16_t kLockedStyle = 0xFFF5;

  uint16_t font = 0;
  uint16_t numberFormat = 0;
  uint16_t kind;
  uint16_t alignment = 0x20;  // At the bottom.
  uint8_t indentAndBorders[10] = {};
  uint16_t fillColours = 0x20C0;  // Those of the window.
};

struct NormalStyle {
  uint16_t builtInWithFormat0 = 0x8000;
  uint8_t id = 0;
  uint8_t outlineLevel = 0xFF;
};

struct Row {
  uint16_t row, firstColumn, endColumn;
  uint16_t height = 255;
  uint32_t reserved = 0;
  uint16_t flags = 0x0100;  // Always set.
  uint16_t format = kDefaultCellFormat;
};

struct SheetWindow {
  static constexpr uint16_t kDefaults = 0x00B6;  // Grid, headings, zeros and outlines are shown.
  static constexpr uint16_t kSelectedAndActive = 0x0600;

  uint16_t flags;
  uint16_t topRow = 0, leftColumn = 0;
  uint16_t gridColour = 0x40;
  uint8_t zoomAndReserved[10] = {};
};

void WriteFormats(CRecordWriter& records) {
  for (int font = 0; font < kFontCount; ++font) {
    records.Begin(RecordType::kFont);
    records.Put(Font());
    records.PutName(L"宋体");
    records.End();
  }
  for (int format = 0; format < kStyleFormatCount; ++format) {
    records.Write(RecordType::kCellFormat, CellFormat{.kind = CellFormat::kLockedStyle});
  }
  records.Write(RecordType::kCellFormat, CellFormat{.kind = CellFormat::kLockedCellOfNormalStyle});
  records.Write(RecordType::kStyle, NormalStyle());
}

// The entry begins with the position of the sheet, which is filled in when it is known.
void WriteSheetEntry(CRecordWriter& records, int number) {
  constexpr uint16_t kVisibleWorksheet = 0;
  records.Begin(RecordType::kSheetEntry);
  records.Put(uint32_t{0}, kVisibleWorksheet);
  records.PutName(FormatText(L"Sheet%d", number).View());
  records.End();
}

// The texts, and then an index with the places of every so many of them.
void WriteSharedTexts(CRecordWriter& records, const CTextPool& texts, uint32_t cellCount) {
  constexpr uint32_t kMaxIndexEntries = 128;
  const auto step = static_cast<uint16_t>(
      std::clamp<uint32_t>(texts.GetCount() / kMaxIndexEntries + 1, 8, UINT16_MAX));
  std::vector<CRecordWriter::TextPlace> index;

  records.Begin(RecordType::kSharedTexts);
  records.Put(cellCount, texts.GetCount());
  for (uint32_t text = 0; text < texts.GetCount(); ++text) {
    const CRecordWriter::TextPlace place = records.PutText(texts.Get(text));
    if (text % step == 0) index.push_back(place);
  }
  records.End();

  records.Begin(RecordType::kSharedTextIndex);
  records.Put(step);
  for (const CRecordWriter::TextPlace& place : index)
    records.Put(place);
  records.End();
}

void WriteDimensions(CRecordWriter& records, std::span<const Cell> cells) {
  uint32_t firstRow = 0, endRow = 0;
  uint16_t firstColumn = 0, endColumn = 0;
  if (!cells.empty()) {
    const auto [leftmost, rightmost] = std::ranges::minmax(cells, {}, &Cell::column);
    firstRow = cells.front().row;
    endRow = cells.back().row + 1;
    firstColumn = leftmost.column;
    endColumn = rightmost.column + 1;
  }
  records.Write(RecordType::kDimensions, firstRow, endRow, firstColumn, endColumn, uint16_t{0});
}

void WriteRow(CRecordWriter& records, std::span<const Cell> cells) {
  records.Write(RecordType::kRow, Row{.row = cells.front().row,
                                      .firstColumn = cells.front().column,
                                      .endColumn = static_cast<uint16_t>(cells.back().column + 1)});
  for (const Cell& cell : cells) {
    records.Write(RecordType::kTextCell, cell.row, cell.column, kDefaultCellFormat, cell.text);
  }
}

void WriteSheet(CRecordWriter& records, std::span<const Cell> cells, bool isActive) {
  records.Write(RecordType::kBeginOfFile, BeginOfFile{.substream = Substream::kWorksheet});
  WriteDimensions(records, cells);
  for (auto first = cells.begin(); first != cells.end();) {
    const auto end =
        std::find_if(first, cells.end(), [&](const Cell& cell) { return cell.row != first->row; });
    WriteRow(records, {first, end});
    first = end;
  }

  SheetWindow window{.flags = SheetWindow::kDefaults};
  if (isActive) window.flags |= SheetWindow::kSelectedAndActive;
  records.Write(RecordType::kSheetWindow, window);
  records.Write(RecordType::kEndOfFile);
}

}  // namespace

void WriteWorkbookStream(CCompoundFileWriter& stream, const CTextPool& texts,
                         const std::deque<CWorksheet>& sheets) {
  CRecordWriter records(stream);
  records.Write(RecordType::kBeginOfFile, BeginOfFile{.substream = Substream::kGlobals});
  records.Write(RecordType::kCodePage, kCodePageUtf16);
  records.Write(RecordType::kWorkbookWindow, WorkbookWindow());
  WriteFormats(records);

  std::vector<uint32_t> entries;
  uint32_t cellCount = 0;
  for (const CWorksheet& sheet : sheets) {
    entries.push_back(stream.GetPosition());
    WriteSheetEntry(records, static_cast<int>(entries.size()));
    cellCount += sheet.GetCells().size();
  }
  WriteSharedTexts(records, texts, cellCount);
  records.Write(RecordType::kEndOfFile);

  for (size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    stream.Overwrite(entries[sheet] + CRecordWriter::kHeaderSize, BytesOf(stream.GetPosition()));
    WriteSheet(records, sheets[sheet].GetCells(), sheet == 0);
  }
}
