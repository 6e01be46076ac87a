#include "host/text/Codecs.h"

#include <numeric>
#include <string_view>
#include <utility>

#include "host/text/MD5.h"

namespace {

constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

// When the text starts with the prefix and that many digits: removes them and gives their value.
std::optional<unsigned> TakeEscape(std::string_view& text, std::string_view prefix, size_t count) {
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = text.substr(prefix.size(), count);
  if (digits.size() < count || digits.find_first_not_of(kHexDigits) != digits.npos) {
    return std::nullopt;
  }
  text.remove_prefix(prefix.size() + count);
  return std::accumulate(digits.begin(), digits.end(), 0U,
                         [](unsigned sum, char c) { return sum * 16 + HexDigitValue(c); });
}

const unsigned char* AsBytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::optional<std::string> Crypt(std::string data, std::string_view key) {
  auto* out = reinterpret_cast<unsigned char*>(data.data());
  if (!RC4Crypt(out, data.size(), AsBytes(key), key.size(), out, nullptr)) return std::nullopt;
  return data;
}

}  // namespace

int HexDigitValue(char c) {
  const size_t at = kHexDigits.find(c);
  if (at == kHexDigits.npos) return 0;
  return static_cast<int>(at < kUpperHexDigits.size() ? at : at - 6);
}

unsigned char HexPairValue(const char* text) {
  if (!text || !text[0] || !text[1]) return 0;
  return static_cast<unsigned char>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
}

CString UrlDecode(const wchar_t* text) {
  const std::string source = ToUtf8(text);
  std::string decoded;
  for (std::string_view rest = source; !rest.empty();) {
    // A run of code units is converted as one, so that the halves of a surrogate pair meet.
    std::wstring units;
    while (const auto unit = TakeEscape(rest, "%u", 4)) {
      units += static_cast<wchar_t>(*unit);
    }
    if (!units.empty()) {
      decoded += ToMultiByte(units, CP_UTF8);
    } else if (const auto byte = TakeEscape(rest, "%", 2)) {
      decoded += static_cast<char>(*byte);
    } else {
      decoded += rest.front();
      rest.remove_prefix(1);
    }
  }
  return FromUtf8(decoded);
}

std::optional<std::string> BytesToHexAlloc(const unsigned char* bytes, size_t length) {
  if (!bytes) return std::nullopt;
  return MD5::BytesToHex(bytes, length);
}

std::optional<std::string> HexToBytesAlloc(const char* text) {
  const std::string_view digits = text ? text : "";
  if (digits.empty() || digits.size() % 2 != 0 ||
      digits.find_first_not_of(kUpperHexDigits) != digits.npos) {
    return std::nullopt;
  }
  std::string bytes;
  for (size_t at = 0; at < digits.size(); at += 2) {
    bytes += static_cast<char>(HexPairValue(text + at));
  }
  return bytes;
}

BOOL RC4Init(const unsigned char* key, size_t keyLength, unsigned char state[256]) {
  if (!key || !state || keyLength == 0) return FALSE;
  std::iota(state, state + 256, 0);
  for (size_t i = 0, j = 0; i < 256; ++i) {
    j = (j + state[i] + key[i % keyLength]) % 256;
    std::swap(state[i], state[j]);
  }
  return TRUE;
}

BOOL RC4Crypt(const unsigned char* data, size_t length, const unsigned char* key, size_t keyLength,
              unsigned char* out, size_t* outLength) {
  unsigned char state[256];
  if (!data || !out || !RC4Init(key, keyLength, state)) return FALSE;

  for (size_t at = 0, i = 0, j = 0; at < length; ++at) {
    i = (i + 1) % 256;
    j = (j + state[i]) % 256;
    std::swap(state[i], state[j]);
    out[at] = data[at] ^ state[(state[i] + state[j]) % 256];
  }
  if (outLength) *outLength = length;
  return TRUE;
}

std::optional<std::string> RC4EncryptToHex(const char* plain, const char* key) {
  const auto cipher = plain && key ? Crypt(plain, key) : std::nullopt;
  return cipher ? BytesToHexAlloc(AsBytes(*cipher), cipher->size()) : std::nullopt;
}

std::optional<std::string> RC4DecryptHex(const char* hexText, const char* key) {
  const auto cipher = HexToBytesAlloc(hexText);
  const auto plain = cipher && key ? Crypt(*cipher, key) : std::nullopt;
  if (!plain) return std::nullopt;
  return plain->substr(0, plain->find('\0'));
}
