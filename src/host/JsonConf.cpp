#include "host/JsonConf.h"

#include <charconv>
#include <optional>
#include <ranges>
#include <vector>

#include "host/text/Json.h"
#include "platform/window/File.h"

namespace {

constexpr int kMaxPinDays = 30;

struct Step {
  std::string member;
  std::optional<Json::ArrayIndex> index;
};

Step ParseStep(std::string_view token) {
  const size_t open = token.rfind('[');
  if (open == token.npos || !token.ends_with(']')) return {std::string(token), std::nullopt};

  Json::ArrayIndex index = 0;
  const auto [end, error] = std::from_chars(&token[open + 1], &token.back(), index);
  if (error != std::errc() || end != &token.back()) return {std::string(token), std::nullopt};
  return {std::string(token.substr(0, open)), index};
}

std::vector<Step> ParsePath(const CString& path) {
  const std::string text = ToMultiByte(path.View(), CP_THREAD_ACP);
  std::vector<Step> steps;
  for (const auto token : std::views::split(text, '/')) {
    steps.push_back(ParseStep({token.begin(), token.end()}));
  }
  return steps;
}

// Null when a step leads nowhere.
template <class Value>
Value* Follow(Value* value, std::span<const Step> steps) {
  for (const Step& step : steps) {
    if (!value->isObject() || !value->isMember(step.member)) return nullptr;
    value = &(*value)[step.member];
    if (!step.index) continue;
    if (!value->isArray() || !value->isValidIndex(*step.index)) return nullptr;
    value = &(*value)[*step.index];
  }
  return value;
}

}  // namespace

BOOL ReadJsonFile(const wchar_t* path, Json::Value* out) {
  const auto text = ReadWholeFile(path);
  return text && ParseJsonText(*text, *out);
}

BOOL WriteJsonFile(const wchar_t* path, const Json::Value& value) {
  CStringA text;
  return path && WriteJsonStyled(value, text) && ReplaceWholeFile(path, text);
}

JsonConf& JsonConf::Instance() {
  static JsonConf instance;
  return instance;
}

CString JsonConf::GetSectionPath(size_t section) {
  return CString(L"data[0]/detail/") + kSections[section];
}

BOOL JsonConf::Load(const CString& path) {
  Json::Value document;
  if (!ReadJsonFile(path, &document)) return FALSE;

  m_root = std::move(document);
  for (size_t section = 0; section < kSections.size(); ++section) {
    GetValue(GetSectionPath(section), &m_stamped[section]);
  }
  return TRUE;
}

BOOL JsonConf::Save(const CString& path) {
  if (m_root.isNull() || path.IsEmpty()) return FALSE;
  StampChangedSections();

  const int pinDays = GetInt(L"UserPinValid", kMaxPinDays);
  if (pinDays >= 1 && pinDays <= kMaxPinDays) return WriteJsonFile(path, m_root);

  MessageBoxW(nullptr, L"KEY设置--定期修改普通用户KEY PIN值必须为1-30天！", L"错误",
              MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
  return FALSE;
}

void JsonConf::StampChangedSections() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const CString mark =
      FormatText(L"#%02d%02d%02d%02d##", now.wDay, now.wHour, now.wMinute, now.wSecond);

  for (size_t section = 0; section < kSections.size(); ++section) {
    const CString path = GetSectionPath(section);
    Json::Value current;
    GetValue(path, &current);
    if (current == m_stamped[section]) continue;
    SetText(path + L"/conf_ver_s", mark);
    GetValue(path, &m_stamped[section]);
  }
}

BOOL JsonConf::GetValue(const CString& path, Json::Value* out) const {
  const Json::Value* found = path.IsEmpty() ? nullptr : Follow(&m_root, ParsePath(path));
  *out = found ? *found : Json::Value();
  return !out->isNull();
}

CString JsonConf::GetText(const CString& path, int* kind) const {
  Json::Value value;
  GetValue(path, &value);
  const Kind found = value.isString() ? kText : value.isInt() ? kInteger : kMissing;
  if (kind) *kind = found;
  if (found == kInteger) return FormatText(L"%d", value.asInt());
  return found == kText ? FromUtf8(value.asString()) : CString();
}

int JsonConf::GetInt(const CString& path, int defaultValue) const {
  Json::Value value;
  return GetValue(path, &value) && value.isInt() ? value.asInt() : defaultValue;
}

BOOL JsonConf::SetValue(const CString& path, const Json::Value& value) {
  const std::vector<Step> steps = ParsePath(path);
  Json::Value* parent =
      steps.empty() ? nullptr : Follow(&m_root, std::span(steps).first(steps.size() - 1));
  if (!parent || !parent->isObject()) return FALSE;

  const Step& last = steps.back();
  Json::Value& member = (*parent)[last.member];
  if (last.index && !member.isNull() && !member.isArray()) return FALSE;
  (last.index ? member[*last.index] : member) = value;
  return TRUE;
}

BOOL JsonConf::SetText(const CString& path, const wchar_t* text) {
  return SetValue(path, ToUtf8(text));
}

BOOL JsonConf::SetInt(const CString& path, int value) {
  return SetValue(path, value);
}
