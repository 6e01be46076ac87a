// Text and byte codings. Where a result is optional, nothing means that the input was refused.
#pragma once

#include <optional>
#include <string>

#include "platform/window/String.h"

// A wide text as zero-terminated UTF-8.
class Utf8Buffer {
 public:
  Utf8Buffer() = default;
  explicit Utf8Buffer(const wchar_t* text) { Assign(text); }

  void Assign(const wchar_t* text) { m_bytes = ToUtf8(text) + '\0'; }
  void Empty() { m_bytes = {}; }
  const char* GetData() const { return m_bytes.c_str(); }
  // Counts the terminator.
  size_t GetSize() const { return m_bytes.size(); }

 private:
  std::string m_bytes;
};

inline CString Utf8ToCString(const char* utf8) {
  return FromUtf8(utf8 ? utf8 : "");
}

// Zero-terminated UTF-8 as a wide text.
class WideBuffer {
 public:
  explicit WideBuffer(const char* utf8) : m_text(Utf8ToCString(utf8)) {}

  const wchar_t* GetData() const { return m_text; }

 private:
  CString m_text;
};

// 0 for anything that is no hexadecimal digit, and for a text shorter than a pair.
int HexDigitValue(char c);
unsigned char HexPairValue(const char* text);

// Decodes %XX (bytes of UTF-8) and %uXXXX (UTF-16 code units); all else stays, "+" too.
CString UrlDecode(const wchar_t* text);

// Upper-case digits only, in both directions.
std::optional<std::string> BytesToHexAlloc(const unsigned char* bytes, size_t length);
std::optional<std::string> HexToBytesAlloc(const char* text);

BOOL RC4Init(const unsigned char* key, size_t keyLength, unsigned char state[256]);
BOOL RC4Crypt(const unsigned char* data, size_t length, const unsigned char* key, size_t keyLength,
              unsigned char* out, size_t* outLength);

std::optional<std::string> RC4EncryptToHex(const char* plain, const char* key);
// The plain text ends at its first zero byte.
std::optional<std::string> RC4DecryptHex(const char* hexText, const char* key);
