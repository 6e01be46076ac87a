#include "standins/localdata/Csv.h"

#include <algorithm>
#include <array>

#include "sdk/LocalDataMgr.h"
#include "standins/localdata/Jobs.h"

namespace localdata {
namespace {

// The first two columns are for people; an import takes them from the path.
enum Column { kFileName, kExtension, kPath, kMd5, kSha1, kTrusted, kColumns };
using Record = std::array<std::string_view, kColumns>;

constexpr Record kHeader = {"文件名", "扩展名", "全路径名", "MD5", "SHA-1", "进程信任"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxCellBytes = 3 * 32767;  // The longest path there is.

void Require(bool wellFormed) {
  if (!wellFormed) throw TaskError{kTaskErrorBadFormat};
}

// The apostrophe itself is among them, so that taking one off again is never ambiguous.
bool NeedsApostrophe(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r '").find(cell[0]) != cell.npos;
}

std::string FormatCell(std::string_view text) {
  std::string cell = NeedsApostrophe(text) ? "'" : "";
  for (const char byte : text)
    cell.append(byte == '"' ? 2 : 1, byte);
  // Some spreadsheets split at semicolons.
  return text.find_first_of("\",;\t\r\n") == text.npos ? cell : '"' + cell + '"';
}

std::string FormatRecord(const Record& record) {
  std::string line;
  for (const std::string_view cell : record)
    line += FormatCell(cell) + ',';
  line.pop_back();
  return line + "\r\n";
}

Entry ParseEntry(const std::vector<std::string>& cells) {
  const CString path = FromUtf8(cells[kPath]);
  Require(!path.IsEmpty() && ToUtf8(path) == cells[kPath]);

  Entry entry =
      MakeFileEntry(path, ParseHash(cells[kMd5], kMd5Digits), ParseHash(cells[kSha1], kSha1Digits));
  // A spreadsheet saves these in upper case.
  const CString trusted = FromUtf8(cells[kTrusted]).MakeLower();
  Require(!entry.md5.empty() && !entry.sha1.empty() && (trusted == L"true" || trusted == L"false"));
  entry.isTrusted = trusted == L"true";
  return entry;
}

}  // namespace

std::string FormatCsvHeader() {
  return std::string(kByteOrderMark) + FormatRecord(kHeader);
}

std::string FormatCsvRecord(const Entry& entry) {
  return FormatRecord({ToUtf8(FileNameOf(entry.path)), ToUtf8(ExtensionOf(entry.path)),
                       ToUtf8(entry.path), entry.md5, entry.sha1,
                       entry.isTrusted ? "true" : "false"});
}

void CsvParser::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    if (m_position == m_markLength && kByteOrderMark.substr(m_markLength).starts_with(byte)) {
      ++m_markLength;
    } else {
      Take(byte);
    }
    ++m_position;
  }
}

void CsvParser::Finish() {
  Require(m_state != State::Quoted);
  EndRecord();
  Require(m_hasHeader);
}

void CsvParser::Take(char byte) {
  Require(byte != '\0' && m_cell.size() <= kMaxCellBytes);
  Require(m_state != State::AfterReturn || byte == '\n');

  if (m_state == State::Quoted) {
    if (byte == '"') {
      m_state = State::AfterQuote;
    } else {
      m_cell += byte;
    }
  } else if (byte == '"') {
    Require(m_state != State::Plain);
    if (m_state == State::AfterQuote) m_cell += byte;
    m_state = State::Quoted;
  } else if (byte == ',') {
    EndCell();
  } else if (byte == '\r') {
    m_state = State::AfterReturn;
  } else if (byte == '\n') {
    EndRecord();
  } else {
    Require(m_state != State::AfterQuote);
    m_cell += byte;
    m_state = State::Plain;
  }
}

void CsvParser::EndCell() {
  Require(m_cells.size() < kColumns);
  if (m_cell.starts_with('\'') && NeedsApostrophe(std::string_view(m_cell).substr(1))) {
    m_cell.erase(0, 1);
  }
  m_cells.push_back(std::exchange(m_cell, {}));
  m_state = State::CellStart;
}

void CsvParser::EndRecord() {
  EndCell();
  const auto cells = std::exchange(m_cells, {});
  if (cells.size() == 1 && cells[0].empty()) return;

  Require(cells.size() == kColumns);
  if (std::exchange(m_hasHeader, true)) {
    m_onEntry(ParseEntry(cells));
  } else {
    Require(std::ranges::equal(cells, kHeader));
  }
}

}  // namespace localdata
