#include "host/text/MD5.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

constexpr int kRotations[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void MD5::Update(const void* data, size_t length) {
  m_finalized = false;
  for (auto* bytes = static_cast<const unsigned char*>(data); length > 0;) {
    const size_t buffered = m_length % kBlockSize;
    const size_t taken = std::min(length, kBlockSize - buffered);
    if (taken == kBlockSize) {
      Transform(bytes);
    } else {
      std::memcpy(&m_buffer[buffered], bytes, taken);
      if (buffered + taken == kBlockSize) Transform(m_buffer.data());
    }
    m_length += taken;
    bytes += taken;
    length -= taken;
  }
}

void MD5::Update(std::ifstream& file) {
  if (file.fail()) return;
  for (char block[1024]; file.good();) {
    file.read(block, sizeof block);
    Update(block, static_cast<size_t>(file.gcount()));
  }
  file.close();
}

const unsigned char* MD5::Digest() {
  if (m_finalized) return m_digest.data();

  constexpr unsigned char kPadding[kBlockSize] = {0x80};
  const uint64_t bits = m_length * 8;
  MD5 ending = *this;
  ending.Update(kPadding, kBlockSize - (m_length + sizeof bits) % kBlockSize);
  ending.Update(&bits, sizeof bits);
  Encode(ending.m_state.data(), m_digest.data(), kDigestSize);
  m_finalized = true;
  return m_digest.data();
}

std::string MD5::BytesToHex(const unsigned char* bytes, size_t length) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0xF]};
  }
  return text;
}

void MD5::Encode(const uint32_t* words, unsigned char* bytes, size_t length) {
  std::memcpy(bytes, words, length);
}

void MD5::Decode(const unsigned char* bytes, uint32_t* words, size_t length) {
  std::memcpy(words, bytes, length);
}

void MD5::Transform(const unsigned char* block) {
  uint32_t words[16];
  Decode(block, words, kBlockSize);

  auto [a, b, c, d] = m_state;
#pragma GCC unroll 64
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    const uint32_t mixed[] = {d ^ (b & (c ^ d)), c ^ (d & (b ^ c)), b ^ c ^ d, c ^ (b | ~d)};
    const int word[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
    const uint32_t sum = a + kSines[step] + words[word[round] % 16] + mixed[round];
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[round][step % 4]);
  }
  m_state = {m_state[0] + a, m_state[1] + b, m_state[2] + c, m_state[3] + d};
}
