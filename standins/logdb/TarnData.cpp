#include "standins/logdb/TarnData.h"

#include <cstring>
#include <utility>

#include "platform/window/Boundary.h"

namespace {

constexpr int kNoSuchKey = 1;

}  // namespace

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
