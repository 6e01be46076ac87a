#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/workbook/Bytes.h"
#include "platform/workbook/CompoundFile.h"

enum class RecordType : uint16_t {
  kEndOfFile = 0x000A,
  kFont = 0x0031,
  kContinue = 0x003C,
  kWorkbookWindow = 0x003D,
  kCodePage = 0x0042,
  kSheetEntry = 0x0085,
  kCellFormat = 0x00E0,
  kSharedTexts = 0x00FC,
  kTextCell = 0x00FD,
  kSharedTextIndex = 0x00FF,
  kDimensions = 0x0200,
  kRow = 0x0208,
  kSheetWindow = 0x023E,
  kStyle = 0x0293,
  kBeginOfFile = 0x0809,
};

// The stream of an Excel 97 workbook (BIFF8) is a sequence of records, each a type, a size and at
// most 8,224 bytes. Only the shared texts need more, and go on in continuation records.
class CRecordWriter {
 public:
  // Where a text begins: in the stream, and counted from the header of the record that holds it.
  struct TextPlace {
    uint32_t position;
    uint16_t offsetInRecord;
    uint16_t reserved = 0;
  };

  static constexpr size_t kHeaderSize = 4;
  static constexpr size_t kMaxBodySize = 8224;

  explicit CRecordWriter(CCompoundFileWriter& stream) : m_stream(stream) {}

  // A whole record, whose fields are numbers or structures without padding.
  template <class... Fields>
  void Write(RecordType type, const Fields&... fields) {
    Begin(type);
    Put(fields...);
    End();
  }

  void Begin(RecordType type);
  void End();

  // Whatever these two put must fit into the open record.
  template <class... Fields>
  void Put(const Fields&... fields) {
    (PutBytes(BytesOf(fields)), ...);
  }
  void PutName(std::wstring_view name);

  // A text of 1 to 32,767 units. It opens continuation records as it needs them.
  TextPlace PutText(std::wstring_view text);

 private:
  size_t GetRoom() const { return sizeof m_record - m_size; }
  void Continue();
  void PutUnits(std::wstring_view text, bool wide);

  void PutBytes(std::string_view bytes) { m_size += bytes.copy(m_record + m_size, GetRoom()); }

  CCompoundFileWriter& m_stream;
  char m_record[kHeaderSize + kMaxBodySize];
  size_t m_size = 0;
};
