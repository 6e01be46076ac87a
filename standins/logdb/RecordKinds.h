// The kinds of record that the log database keeps.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct RecordField {
  enum Type {
    kTime,  // A text; when the record leaves it out, the local time at which it was added.
    kText,
    kHiddenText,  // No list shows it, so no search finds it.
    kNumber,
  };

  const char* key;
  Type type = kText;
};

// A query's parameter that selects the records with that number in a field.
struct RecordFilter {
  const char* parameter;
  const char* key;
  std::optional<int> everything;  // The parameter's value that selects all.
};

struct RecordKind {
  int id;                 // Stored.
  std::string_view name;  // For servicectl.
  std::string_view stem;  // The functions are Query<stem>Count and Query<stem>Data.
  std::vector<RecordField> fields;
  std::optional<RecordFilter> filter = {};
  const wchar_t* changeEvent = nullptr;
};

std::span<const RecordKind> GetRecordKinds();

// Throws when there is none of that name.
const RecordKind& GetRecordKind(std::string_view name);
