// The alarms and log records that the protection services would write.
#include <algorithm>
#include <span>

#include "standins/logdb/LogStore.h"
#include "standins/servicectl/Command.h"

namespace {

constexpr char kAlarmCountKey[] = "alarmCnt";

const RecordField* FindField(const RecordKind& kind, std::string_view key) {
  const auto found = std::ranges::find(kind.fields, key, &RecordField::key);
  return found == kind.fields.end() ? nullptr : &*found;
}

NewRecord ParseRecord(const RecordKind& kind, std::span<const CString> assignments, int number) {
  NewRecord record;
  if (FindField(kind, kAlarmCountKey)) record.values.SetInt(kAlarmCountKey, 1);

  for (const CString& assignment : assignments) {
    const int equals = assignment.Find(L'=');
    Require(equals > 0, L"not KEY=VALUE: " + assignment);
    const std::string key = ToUtf8(assignment.Left(equals));
    CString value = assignment.Mid(equals + 1);
    value.Replace(L"{n}", std::to_wstring(number).c_str());

    if (key == "age") {
      record.ageSeconds = ParseNumber(value);
      continue;
    }
    const RecordField* field = FindField(kind, key);
    Require(field, L"no such key; try: servicectl record kinds: " + assignment.Left(equals));
    if (field->type == RecordField::kNumber) {
      record.values.SetInt(field->key, ParseNumber(value));
    } else {
      record.values.SetString(field->key, ToUtf8(value).c_str());
    }
  }
  return record;
}

void AddRecords(const CString& kindName, int count, std::span<const CString> assignments) {
  Require(count > 0, L"the count must be at least 1");
  const RecordKind& kind = GetRecordKind(ToUtf8(kindName));
  LogStore().Add(kind, count, [&](int index) { return ParseRecord(kind, assignments, index + 1); });
}

void PrintKinds(const Arguments&) {
  for (const RecordKind& kind : GetRecordKinds()) {
    std::string line(kind.name);
    for (const RecordField& field : kind.fields) {
      line += '\t' + std::string(field.key) + (field.type == RecordField::kNumber ? "#" : "");
    }
    PrintLine(FromUtf8(line));
  }
}

void PrintRecords(const Arguments& args) {
  LogStore().Read({GetRecordKind(ToUtf8(args[0]))}, 0, LogStore::kNoLimit, [](TarnData& record) {
    std::string line;
    for (const auto& [key, value] : record.GetValues()) {
      const int* number = std::get_if<int>(&value);
      line += '\t' + key + '=' + (number ? std::to_string(*number) : get<std::string>(value));
    }
    PrintLine(FromUtf8(line).Mid(1));
    return true;
  });
}

const Command kAdd(
    L"record add", L"KIND [KEY=VALUE...]",
    L"Raises an alarm or writes a log record. With age=SECONDS it happened that long ago.",
    [](const Arguments& args) { AddRecords(args[0], 1, std::span(args).subspan(1)); });

const Command kFill(L"record fill", L"KIND COUNT [KEY=VALUE...]",
                    L"Adds many at once; {n} in a value counts from 1.", [](const Arguments& args) {
                      AddRecords(args[0], ParseNumber(args[1]), std::span(args).subspan(2));
                    });

const Command kKinds(L"record kinds", L"",
                     L"Prints the kinds of record and their keys; # marks a number.", PrintKinds);

const Command kList(L"record list", L"KIND", L"Prints the records of a kind, newest first.",
                    PrintRecords);

}  // namespace
