#include "standins/hostsetting/ConfigFile.h"

#include <algorithm>
#include <tuple>

#include "standins/common/Crypto.h"

namespace {

constexpr std::string_view kFormatLine = "Marvolt configuration 1\n";

std::string SignatureLine(std::string_view body, std::string_view key) {
  return ToHex(HmacSha256(key).Sign(body)) + "\n";
}

std::string Line(const wchar_t* kind, const CString& name, int value) {
  return ToUtf8(FormatText(L"%s\t%s\t%d\n", kind, name, value));
}

}  // namespace

std::string WriteConfigFile(const HostConfig& config, std::string_view key) {
  std::string body = Line(L"code", config.code, config.hours);
  for (const auto& [name, value] : config.settings) {
    body += Line(L"setting", name, value);
  }
  for (const auto& [id, state] : config.devices) {
    body += Line(L"device", id, state);
  }
  return std::string(kFormatLine) + SignatureLine(body, key) + body;
}

bool IsConfigFile(std::string_view bytes) {
  return bytes.starts_with(kFormatLine);
}

std::optional<HostConfig> ReadConfigFile(std::string_view bytes, std::string_view key) {
  if (!IsConfigFile(bytes) || key.empty()) return std::nullopt;
  bytes.remove_prefix(kFormatLine.size());
  const std::string_view signature = bytes.substr(0, bytes.find('\n') + 1);
  const std::string_view body = bytes.substr(signature.size());
  if (!SecretsEqual(signature, SignatureLine(body, key))) return std::nullopt;

  HostConfig config;
  for (std::string_view rest = body; !rest.empty();) {
    const auto take = [&](char end) {
      const std::string_view field = rest.substr(0, rest.find(end));
      rest.remove_prefix(std::min(field.size() + 1, rest.size()));
      return FromUtf8(field);
    };
    const CString kind = take('\t');
    const CString name = take('\t');
    const int value = _wtoi(take('\n'));
    if (kind == L"code") std::tie(config.code, config.hours) = std::pair(name, value);
    if (kind == L"setting") config.settings[name] = value;
    if (kind == L"device") config.devices[name] = value;
  }
  return config;
}
