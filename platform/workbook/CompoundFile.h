#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

// Writes an OLE compound file that holds a single stream. The stream goes to the file as it comes,
// in consecutive sectors, and the tables that describe it follow at the end:
//
//   header | stream | directory | allocation table (FAT) | list of the FAT's sectors (DIFAT)
//
// A failed write is remembered and reported by Finish.
class CCompoundFileWriter {
 public:
  // The file is empty, and stays the caller's.
  explicit CCompoundFileWriter(HANDLE file);

  // The length of the stream so far.
  uint32_t GetPosition() const { return static_cast<uint32_t>(GetStreamSize()); }

  void Append(std::string_view bytes);

  // Replaces bytes that were appended earlier.
  void Overwrite(uint32_t position, std::string_view bytes);

  // Completes the file. The name has at most 31 characters.
  [[nodiscard]] bool Finish(std::wstring_view streamName);

 private:
  uint64_t GetStreamSize() const;
  void Flush();
  void WriteAt(uint64_t offset, std::string_view bytes);

  HANDLE m_hFile;
  std::string m_buffer;
  uint64_t m_bufferOffset;  // Where in the file the buffer belongs.
  bool m_failed = false;
};
