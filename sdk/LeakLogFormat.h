// The log file of the client's vulnerability defence. Numbers are little-endian and unaligned.
//
//   header  int32 version, uint32 has-records flag (version 1 only), 92 further bytes
//   record  uint32 size of the body, body
//   body    'b', uint32 time, uint32 number1, uint32 number2,
//           result, description, detail, uint32 count, 'e'
//   text    uint32 size in bytes, UTF-16 without a terminator; never empty
#pragma once

#include <cstddef>
#include <cstdint>

namespace LeakLogFormat {

// Within the installation folder.
constexpr wchar_t kFolder[] = L"ipc\\";
constexpr wchar_t kFileName[] = L"galaxy.dat";

struct Header {
  int32_t version;
  uint32_t hasRecords;
  uint8_t rest[92];
};
static_assert(sizeof(Header) == 100);

constexpr char kBodyBegin = 'b';
constexpr char kBodyEnd = 'e';

constexpr size_t kMaxBodySize = 6234;
constexpr size_t kMaxResultSize = 61;
constexpr size_t kMaxDescriptionSize = 2045;
constexpr size_t kMaxDetailSize = 4093;

// The detail text names the connection. Each value follows its label and ends at a blank.
constexpr wchar_t kLocalIpLabel[] = L"本地IP地址:";
constexpr wchar_t kLocalPortLabel[] = L"本地端口:";
constexpr wchar_t kRemoteIpLabel[] = L"远端IP地址:";
constexpr wchar_t kRemotePortLabel[] = L"远端端口:";

}  // namespace LeakLogFormat
