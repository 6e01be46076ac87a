#include "standins/common/Crypto.h"

#include <windows.h>

#include <cpuid.h>
#include <immintrin.h>
#include <wincrypt.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "platform/window/Handles.h"

namespace {

constexpr uint32_t kRoundConstants[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

template <class Integer>
std::string ToBigEndian(Integer value) {
  const auto bytes = std::bit_cast<std::array<char, sizeof value>>(value);
  return {bytes.rbegin(), bytes.rend()};
}

// The processor's own rounds, where it has them: several times as fast, and a launch hashes
// every library that it loads. Windows keeps the stack only 4-byte aligned on 32 bits.
__attribute__((target("sha,sse4.1"), force_align_arg_pointer)) void TransformWithShaExtensions(
    uint32_t* state, const char* blocks, size_t count) {
  const __m128i byteOrder = _mm_set_epi64x(0x0C0D0E0F08090A0BULL, 0x0405060700010203ULL);
  // The rounds take the state as ABEF and CDGH.
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(state)), 0xB1);
  const __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(state + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);

  for (; count > 0; --count, blocks += Sha256::kBlockSize) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i words[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      __m128i& word = words[group % 4];
      if (group < 4) {
        word = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteOrder);
      } else {
        const __m128i& last = words[(group + 3) % 4];
        word =
            _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(word, words[(group + 1) % 4]),
                                               _mm_alignr_epi8(last, words[(group + 2) % 4], 4)),
                                 last);
      }
      __m128i input = _mm_add_epi32(
          word, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
      input = _mm_shuffle_epi32(input, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool HasShaExtensions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  constexpr unsigned kSse41 = 1u << 19, kSsse3 = 1u << 9, kSha = 1u << 29;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & (kSse41 | kSsse3)) != (kSse41 | kSsse3)) {
    return false;
  }
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & kSha);
}

void Check(BOOL succeeded) {
  if (!succeeded) throw std::runtime_error("the system's cryptographic provider failed");
}

template <class Use>
void WithProvider(Use use) {
  HCRYPTPROV provider = 0;
  Check(CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  const ScopeExit release([&] { CryptReleaseContext(provider, 0); });
  use(provider);
}

}  // namespace

Sha256& Sha256::Update(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t buffered = m_length % kBlockSize;
    if (buffered == 0 && bytes.size() >= kBlockSize) {  // Whole blocks need no copy.
      const size_t whole = bytes.size() - bytes.size() % kBlockSize;
      Transform(bytes.data(), whole / kBlockSize);
      m_length += whole;
      bytes.remove_prefix(whole);
      continue;
    }
    const size_t taken = bytes.copy(&m_buffer[buffered], kBlockSize - buffered);
    if (buffered + taken == kBlockSize) Transform(m_buffer.data(), 1);
    m_length += taken;
    bytes.remove_prefix(taken);
  }
  return *this;
}

std::string Sha256::Finish() {
  constexpr char kPadding[kBlockSize] = {'\x80'};
  const std::string bits = ToBigEndian(m_length * 8);
  Update({kPadding, kBlockSize - static_cast<size_t>((m_length + bits.size()) % kBlockSize)});
  Update(bits);

  std::string digest(sizeof m_state, '\0');
  std::ranges::transform(m_state, m_state.begin(),
                         [](uint32_t word) { return __builtin_bswap32(word); });
  std::memcpy(digest.data(), m_state.data(), digest.size());
  return digest;
}

void Sha256::Transform(const char* blocks, size_t count) {
  static const bool hasShaExtensions = HasShaExtensions();
  if (hasShaExtensions && m_body == Body::kFastest) {
    return TransformWithShaExtensions(m_state.data(), blocks, count);
  }
  for (; count > 0; --count, blocks += kBlockSize)
    TransformPortably(blocks);
}

void Sha256::TransformPortably(const char* block) {
  using std::rotr;
  uint32_t words[16];
  std::memcpy(words, block, kBlockSize);

  auto [a, b, c, d, e, f, g, h] = m_state;
#pragma GCC unroll 64
  for (int round = 0; round < 64; ++round) {
    uint32_t& word = words[round % 16];
    if (round < 16) {
      word = __builtin_bswap32(word);
    } else {
      const uint32_t x = words[(round + 1) % 16];
      const uint32_t y = words[(round + 14) % 16];
      word += (rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3)) + words[(round + 9) % 16] +
              (rotr(y, 17) ^ rotr(y, 19) ^ (y >> 10));
    }
    const uint32_t first = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + (g ^ (e & (f ^ g))) +
                           kRoundConstants[round] + word;
    const uint32_t second = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) | (c & (a | b)));
    std::tie(a, b, c, d, e, f, g, h) = std::tuple(first + second, a, b, c, d + first, e, f, g);
  }
  std::ranges::transform(m_state, std::array{a, b, c, d, e, f, g, h}, m_state.begin(), std::plus());
}

HmacSha256::HmacSha256(std::string_view key) {
  std::string block(key.size() > Sha256::kBlockSize ? Sha256().Update(key).Finish() : key);
  block.resize(Sha256::kBlockSize);
  for (const char byte : block) {
    const char padded[] = {static_cast<char>(byte ^ 0x36), static_cast<char>(byte ^ 0x5C)};
    m_inner.Update({&padded[0], 1});
    m_outer.Update({&padded[1], 1});
  }
}

std::string HmacSha256::Sign(std::string_view message) const {
  return Sha256(m_outer).Update(Sha256(m_inner).Update(message).Finish()).Finish();
}

std::string Pbkdf2Sha256(std::string_view secret, std::string_view salt, int iterations) {
  const HmacSha256 hmac(secret);
  std::string link = hmac.Sign(std::string(salt) + ToBigEndian(uint32_t{1}));
  std::string key = link;
  for (int i = 1; i < iterations; ++i) {
    link = hmac.Sign(link);
    std::ranges::transform(key, link, key.begin(), std::bit_xor<char>());
  }
  return key;
}

std::string Md5(std::string_view bytes) {
  std::string digest(16, '\0');
  WithProvider([&](HCRYPTPROV provider) {
    HCRYPTHASH hash = 0;
    Check(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    const ScopeExit destroy([&] { CryptDestroyHash(hash); });
    auto size = static_cast<DWORD>(digest.size());
    Check(CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                        static_cast<DWORD>(bytes.size()), 0));
    Check(CryptGetHashParam(hash, HP_HASHVAL, reinterpret_cast<BYTE*>(digest.data()), &size, 0));
  });
  return digest;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  WithProvider([&](HCRYPTPROV provider) {
    Check(
        CryptGenRandom(provider, static_cast<DWORD>(count), reinterpret_cast<BYTE*>(bytes.data())));
  });
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : bytes) {
    text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return text;
}

bool SecretsEqual(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  int difference = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    difference |= left[i] ^ right[i];
  }
  return difference == 0;
}
