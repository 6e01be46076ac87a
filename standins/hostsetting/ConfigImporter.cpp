#include "standins/hostsetting/ConfigImporter.h"

#include <ctime>

#include "platform/window/File.h"
#include "standins/common/Standin.h"

namespace {

constexpr DWORD kMaxFileSize = 1 << 20;

// Empty when it cannot be read, or is too large to be a configuration.
std::string ReadSmallFile(const wchar_t* path) {
  const UniqueHandle file = OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileSize) return {};
  return ReadAll(file.get()).value_or("");
}

}  // namespace

BOOL ConfigImporter::CheckFormat(const wchar_t* path) {
  return CatchAll(false, [&] { return IsConfigFile(ReadSmallFile(path)); });
}

BOOL ConfigImporter::Decode(const wchar_t* path, wchar_t* code, int codeSize, DWORD* validity,
                            const wchar_t* decodedPath) {
  return validity && m_settings.WithStore([&](SettingsStore& store) {
    const std::string bytes = ReadSmallFile(path);
    const auto config = ReadConfigFile(bytes, store.GetConfigKey());
    if (!config) return false;
    *validity = config->hours;
    return CopyToBuffer(config->code, code, codeSize) && ReplaceWholeFile(decodedPath, bytes);
  });
}

BOOL ConfigImporter::Apply(const wchar_t* decodedPath) {
  const bool applied = m_settings.WithStore([&](SettingsStore& store) {
    const auto config = ReadConfigFile(ReadSmallFile(decodedPath), store.GetConfigKey());
    return config && store.ApplyConfig(*config, _time64(nullptr));
  });
  if (applied) SignalEvent(kWorkModeChangedEvent);
  return applied;
}
