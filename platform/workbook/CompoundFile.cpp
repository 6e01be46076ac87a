#include "platform/workbook/CompoundFile.h"

#include <algorithm>
#include <array>

#include "platform/window/File.h"
#include "platform/workbook/Bytes.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kIdsPerSector = kSectorSize / sizeof(uint32_t);
constexpr uint32_t kFatIdsInHeader = 109;
constexpr uint32_t kFatIdsPerDifatSector = kIdsPerSector - 1;  // The last one links to the next.
// A shorter stream would have to live in a second set of tables, so it is padded to this size.
constexpr uint32_t kMinStreamSize = 4096;
constexpr uint32_t kMaxStreamSize = 0x7F000000;  // Keeps the whole file below 2 GB.
constexpr size_t kBufferSize = 256 * 1024;

// What stands in the place of a sector's or an entry's number.
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNone = 0xFFFFFFFF;

struct Header {
  uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  uint8_t classId[16] = {};
  uint16_t minorVersion = 0x3E;
  uint16_t majorVersion = 3;
  uint16_t byteOrder = 0xFFFE;
  uint16_t sectorShift = 9;
  uint16_t miniSectorShift = 6;
  uint8_t reserved[10] = {};
  uint32_t fatSectorCount = 0;
  uint32_t directorySector = 0;
  uint32_t transaction = 0;
  uint32_t miniStreamCutoff = kMinStreamSize;
  uint32_t firstMiniFatSector = kEndOfChain;
  uint32_t miniFatSectorCount = 0;
  uint32_t firstDifatSector = kEndOfChain;
  uint32_t difatSectorCount = 0;
  uint32_t fatSectors[kFatIdsInHeader] = {};
};
static_assert(sizeof(Header) == kSectorSize);

enum class EntryType : uint8_t { kUnused = 0, kStream = 2, kRoot = 5 };

struct DirectoryEntry {
  wchar_t name[32] = {};
  uint16_t nameSize = 0;  // In bytes, with the terminator.
  EntryType type = EntryType::kUnused;
  bool isBlack = false;  // Siblings form a red-black tree.
  uint32_t left = kNone;
  uint32_t right = kNone;
  uint32_t child = kNone;
  uint8_t classIdStateAndTimes[36] = {};
  uint32_t firstSector = 0;
  uint64_t size = 0;
};
using Directory = std::array<DirectoryEntry, 4>;
static_assert(sizeof(Directory) == kSectorSize);

constexpr uint32_t DivideUp(uint32_t value, uint32_t unit) {
  return (value + unit - 1) / unit;
}

// Which sector holds what. The stream begins at sector 0.
struct Layout {
  explicit Layout(uint32_t streamSectors) : directory(streamSectors) {
    // The FAT describes its own sectors too, and those of the DIFAT.
    while (fatCount * kIdsPerSector < End()) {
      ++fatCount;
      difatCount = DivideUp(fatCount - std::min(fatCount, kFatIdsInHeader), kFatIdsPerDifatSector);
    }
  }

  uint32_t FirstFat() const { return directory + 1; }
  uint32_t FirstDifat() const { return FirstFat() + fatCount; }
  uint32_t End() const { return FirstDifat() + difatCount; }

  uint32_t GetFatSector(uint32_t index) const {
    return index < fatCount ? FirstFat() + index : kNone;
  }

  uint32_t GetDifatSector(uint32_t index) const {
    return index < difatCount ? FirstDifat() + index : kEndOfChain;
  }

  uint32_t GetFatEntry(uint32_t sector) const {
    if (sector + 1 < directory) return sector + 1;
    if (sector <= directory) return kEndOfChain;
    if (sector < FirstDifat()) return kFatSector;
    return sector < End() ? kDifatSector : kNone;
  }

  uint32_t directory;
  uint32_t fatCount = 0;
  uint32_t difatCount = 0;
};

Header MakeHeader(const Layout& layout) {
  Header header{.fatSectorCount = layout.fatCount,
                .directorySector = layout.directory,
                .firstDifatSector = layout.GetDifatSector(0),
                .difatSectorCount = layout.difatCount};
  for (uint32_t index = 0; index < kFatIdsInHeader; ++index) {
    header.fatSectors[index] = layout.GetFatSector(index);
  }
  return header;
}

DirectoryEntry Named(std::wstring_view name, DirectoryEntry entry) {
  const size_t length = name.copy(entry.name, std::size(entry.name) - 1);
  entry.nameSize = static_cast<uint16_t>((length + 1) * sizeof(wchar_t));
  entry.isBlack = true;
  return entry;
}

Directory MakeDirectory(std::wstring_view streamName, uint32_t streamSize) {
  return {Named(L"Root Entry", {.type = EntryType::kRoot, .child = 1, .firstSector = kEndOfChain}),
          Named(streamName, {.type = EntryType::kStream, .size = streamSize})};
}

}  // namespace

CCompoundFileWriter::CCompoundFileWriter(HANDLE file)
    : m_hFile(file), m_bufferOffset(sizeof(Header)) {
  m_buffer.reserve(kBufferSize);
}

void CCompoundFileWriter::Append(std::string_view bytes) {
  if (m_buffer.size() + bytes.size() > kBufferSize) Flush();
  m_buffer += bytes;
}

void CCompoundFileWriter::Overwrite(uint32_t position, std::string_view bytes) {
  Flush();
  WriteAt(sizeof(Header) + position, bytes);
}

bool CCompoundFileWriter::Finish(std::wstring_view streamName) {
  if (m_failed || GetStreamSize() > kMaxStreamSize) return false;

  const uint32_t streamSize = std::max(GetPosition(), kMinStreamSize);
  const Layout layout(DivideUp(streamSize, kSectorSize));
  Append(std::string(layout.directory * kSectorSize - GetPosition(), '\0'));

  Append(BytesOf(MakeDirectory(streamName, streamSize)));
  for (uint32_t sector = 0; sector < layout.fatCount * kIdsPerSector; ++sector) {
    Append(BytesOf(layout.GetFatEntry(sector)));
  }
  for (uint32_t difat = 0, fat = kFatIdsInHeader; difat < layout.difatCount; ++difat) {
    for (uint32_t id = 0; id < kFatIdsPerDifatSector; ++id) {
      Append(BytesOf(layout.GetFatSector(fat++)));
    }
    Append(BytesOf(layout.GetDifatSector(difat + 1)));
  }
  Flush();
  WriteAt(0, BytesOf(MakeHeader(layout)));
  return !m_failed;
}

uint64_t CCompoundFileWriter::GetStreamSize() const {
  return m_bufferOffset + m_buffer.size() - sizeof(Header);
}

void CCompoundFileWriter::Flush() {
  WriteAt(m_bufferOffset, m_buffer);
  m_bufferOffset += m_buffer.size();
  m_buffer.clear();
}

void CCompoundFileWriter::WriteAt(uint64_t offset, std::string_view bytes) {
  const LARGE_INTEGER position{.QuadPart = static_cast<LONGLONG>(offset)};
  m_failed = m_failed || !SetFilePointerEx(m_hFile, position, nullptr, FILE_BEGIN) ||
             !WriteAll(m_hFile, bytes);
}
