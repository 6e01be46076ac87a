#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

// RFC 1321. A digest may be taken at any point; the message then goes on as if none had been.
class MD5 {
 public:
  static constexpr size_t kDigestSize = 16;

  MD5() = default;
  MD5(const void* data, size_t length) { Update(data, length); }
  explicit MD5(const std::string& text) { Update(text); }
  explicit MD5(std::ifstream& file) { Update(file); }

  void Reset() { *this = MD5(); }
  void Update(const void* data, size_t length);
  void Update(const std::string& text) { Update(text.data(), text.size()); }

  // Hashes to the end of the file, or to a read error, which leaves the stream bad; then closes it.
  void Update(std::ifstream& file);

  // Valid until the next update.
  const unsigned char* Digest();

  // Upper case.
  std::string ToHexString() { return BytesToHex(Digest(), kDigestSize); }
  static std::string BytesToHex(const unsigned char* bytes, size_t length);

  // Between words and little-endian bytes; `length` counts bytes and is a multiple of 4.
  static void Encode(const uint32_t* words, unsigned char* bytes, size_t length);
  static void Decode(const unsigned char* bytes, uint32_t* words, size_t length);

 private:
  static constexpr size_t kBlockSize = 64;

  void Transform(const unsigned char* block);

  std::array<uint32_t, 4> m_state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  uint64_t m_length = 0;  // In bytes.
  std::array<unsigned char, kBlockSize> m_buffer = {};
  std::array<unsigned char, kDigestSize> m_digest = {};
  bool m_finalized = false;
};
