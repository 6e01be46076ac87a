#pragma once

#include <json/json.h>

#include <array>

#include "platform/window/String.h"

// False when the file is missing or is no JSON.
BOOL ReadJsonFile(const wchar_t* path, Json::Value* out);

// A failure leaves the old file whole.
BOOL WriteJsonFile(const wchar_t* path, const Json::Value& value);

// The policy document in memory. UI thread. A path is member names separated by "/", each of which
// may be followed by an index: "data[0]/detail/dsec_newudisk". Looking changes nothing.
class JsonConf {
 public:
  enum Kind { kMissing = 0, kText = 1, kInteger = 2 };

  static JsonConf& Instance();

  BOOL Load(const CString& path);

  // Marks each device-control section that changed with the time. Tells the user, and writes
  // nothing, when the document's PIN period is out of range.
  BOOL Save(const CString& path);

  // FALSE for a value that is missing or null.
  BOOL GetValue(const CString& path, Json::Value* out) const;

  // An integer comes back as its digits. `kind` may be null.
  CString GetText(const CString& path, int* kind) const;
  int GetInt(const CString& path, int defaultValue) const;

  // Only the last step of the path may be new.
  BOOL SetValue(const CString& path, const Json::Value& value);
  BOOL SetText(const CString& path, const wchar_t* text);
  BOOL SetInt(const CString& path, int value);

 private:
  static constexpr std::array kSections = {L"dsec_newudisk", L"audit_control_list",
                                           L"safe_control_list", L"dsec_devexclude"};

  static CString GetSectionPath(size_t section);
  void StampChangedSections();

  Json::Value m_root;
  std::array<Json::Value, kSections.size()> m_stamped;  // Each as it was loaded or last marked.
};
