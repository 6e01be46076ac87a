#include "standins/logdb/TarnData.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/window/Boundary.h"
#include "standins/common/Database.h"

namespace {

constexpr int kNoSuchKey = 1;

// A packed record is a row of zero-terminated words: a key, then its value behind one of these.
constexpr char kNumberMark = '#';
constexpr char kTextMark = '$';

std::string_view TakeWord(std::string_view& packed) {
  const std::string_view word = packed.substr(0, packed.find('\0'));
  packed.remove_prefix(std::min(word.size() + 1, packed.size()));
  return word;
}

// A number stands whole behind its mark.
std::optional<int> ParseNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::string TarnData::Pack() const {
  std::string packed;
  for (const auto& [key, value] : m_values) {
    packed += key + '\0';
    const int* number = std::get_if<int>(&value);
    packed += number ? kNumberMark + std::to_string(*number) : kTextMark + get<std::string>(value);
    packed += '\0';
  }
  return packed;
}

TarnData TarnData::Unpack(std::string_view packed) {
  Values values;
  while (!packed.empty()) {
    Value& value = values[std::string(TakeWord(packed))];
    std::string_view word = TakeWord(packed);
    const char mark = word.empty() ? '\0' : word.front();
    word.remove_prefix(std::min<size_t>(word.size(), 1));

    if (mark == kTextMark) {
      value = std::string(word);
    } else if (const std::optional<int> number = ParseNumber(word); mark == kNumberMark && number) {
      value = *number;
    } else {
      throw DatabaseError("a damaged record");
    }
  }
  return TarnData(std::move(values));
}

void TarnData::SetInt(const char* key, int value) {
  if (key) CatchAll([&] { m_values[key] = value; });
}

void TarnData::SetString(const char* key, const char* value) {
  if (key && value) CatchAll([&] { m_values[key] = value; });
}

int TarnData::GetInt(const char* key, int* value) {
  const int* found = Find<int>(key);
  if (!found || !value) return kNoSuchKey;
  *value = *found;
  return TARN::kOk;
}

int TarnData::GetString(const char* key, char* buffer, int* size) {
  const auto* found = Find<std::string>(key);
  if (!found || !size) return kNoSuchKey;

  const int room = std::exchange(*size, static_cast<int>(found->size()) + 1);
  if (!buffer || room < *size) return TARN::kBufferTooSmall;
  std::memcpy(buffer, found->c_str(), *size);
  return TARN::kOk;
}
