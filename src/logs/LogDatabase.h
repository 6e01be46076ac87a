// Reading the log database. Any thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/window/Handles.h"
#include "platform/window/String.h"
#include "sdk/TarnDataLogic.h"

constexpr int kLogPageSize = 100;

// What a view asks for. It is a value, so that a fetch and an export each work on their own copy.
struct LogQuery {
  void SetInt(const char* key, int value) { filters.emplace_back(key, value); }

  // The functions' names and the keys are literals.
  const char* countFunction;
  const char* dataFunction;
  CString searchText = {};
  std::vector<std::pair<const char*, int>> filters = {};
};

// Shared by a view and its fetches; the library stays loaded until the last of them is done.
class LogDatabase {
 public:
  static constexpr int kAllPages = -1;

  // Answers whether it wants more. The record is valid during the call only.
  using RecordReader = std::function<bool(TARN::ITarnData& record)>;

  // Null when the library is missing, refused or of another version.
  static std::shared_ptr<LogDatabase> Load();

  explicit LogDatabase(TARN::ITarnDataLogic5& logic, UniqueModule library = {})
      : m_library(std::move(library)), m_logic(logic) {}

  // Nothing when the query fails or its result cannot be read.
  std::optional<int> Count(const LogQuery& query);

  // Hands over the records of a zero-based page, on this thread. False when the query fails or the
  // reader throws.
  bool Fetch(const LogQuery& query, int page, const RecordReader& read);

 private:
  TARN::UniqueData CreateRequest(const LogQuery& query, const char* function);

  UniqueModule m_library;
  TARN::ITarnDataLogic5& m_logic;

  // The library gives every row to every advised callback, so only one fetch runs at a time.
  CCriticalSection m_fetchLock;
};
