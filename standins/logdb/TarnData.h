#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/TarnDataLogic.h"

// A request or a record.
class TarnData final : public TARN::ITarnData {
 public:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  explicit TarnData(Values values = {}) : m_values(std::move(values)) {}

  const Values& GetValues() const { return m_values; }

  // The form in which a record is stored. A damaged one throws DatabaseError.
  std::string Pack() const;
  static TarnData Unpack(std::string_view packed);

  void SetInt(const char* key, int value) override;
  void SetString(const char* key, const char* value) override;
  int GetInt(const char* key, int* value) override;
  int GetString(const char* key, char* buffer, int* size) override;
  void Release() override { delete this; }

  // Null when there is no such key, or it holds the other type.
  template <class T>
  const T* Find(const char* key) const {
    const auto found = key ? m_values.find(key) : m_values.end();
    return found == m_values.end() ? nullptr : std::get_if<T>(&found->second);
  }

  template <class T>
  T Get(const char* key) const {
    const T* value = Find<T>(key);
    return value ? *value : T();
  }

 private:
  Values m_values;
};
