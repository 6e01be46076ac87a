// Hashes and random bytes. Binary values are held in std::string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// FIPS 180-4. Our own, because the system's is missing before the third service pack of XP.
class Sha256 {
 public:
  static constexpr size_t kBlockSize = 64;

  // The processor's own rounds are used where it has them, unless the portable body is asked for.
  enum class Body { kFastest, kPortable };
  explicit Sha256(Body body = Body::kFastest) : m_body(body) {}

  Sha256& Update(std::string_view bytes);
  // The 32 bytes of the digest. The object is used up.
  std::string Finish();

 private:
  void Transform(const char* blocks, size_t count);
  void TransformPortably(const char* block);

  std::array<uint32_t, 8> m_state = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                     0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  uint64_t m_length = 0;
  std::array<char, kBlockSize> m_buffer = {};
  Body m_body;
};

// RFC 2104 over SHA-256.
class HmacSha256 {
 public:
  explicit HmacSha256(std::string_view key);
  std::string Sign(std::string_view message) const;

 private:
  Sha256 m_inner;
  Sha256 m_outer;
};

// RFC 8018, one block.
std::string Pbkdf2Sha256(std::string_view secret, std::string_view salt, int iterations);

// These two use the system's provider, and throw when that fails.
std::string Md5(std::string_view bytes);
std::string RandomBytes(size_t count);

// Lower case.
std::string ToHex(std::string_view bytes);

// Takes the same time wherever the first difference lies.
bool SecretsEqual(std::string_view left, std::string_view right);
