#include "mainwnd/LogonConf.h"

#include "host/Paths.h"
#include "host/text/Codecs.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"

namespace {

constexpr size_t kMinSize = 3;
constexpr DWORD kMaxSize = 256;

}  // namespace

std::optional<Credentials> ParseLogonConf(std::string_view bytes, const CString& key) {
  if (key.IsEmpty() || bytes.size() < kMinSize) return std::nullopt;

  const CString text = FromMultiByte(bytes.substr(0, bytes.find('\0')), CP_THREAD_ACP);
  const int tab = text.Find(L'\t');
  if (tab <= 0) return std::nullopt;

  const CStringA field = ToMultiByte(text.Mid(tab + 1).View(), CP_THREAD_ACP);
  const auto password = RC4DecryptHex(field.c_str(), ToUtf8(key).c_str());
  if (!password) return std::nullopt;
  return Credentials{text.Left(tab), FromMultiByte(*password, CP_THREAD_ACP)};
}

std::optional<Credentials> ReadLogonConf() {
  const UniqueHandle file = OpenFileHandle(GetInstallSubPath(L"ZizAvazoz\\rudozo\\__logon__.conf"),
                                           GENERIC_READ, 0, OPEN_EXISTING);
  char bytes[kMaxSize];
  DWORD size = 0;
  if (!file || !ReadFile(file.get(), bytes, kMaxSize, &size, nullptr)) return std::nullopt;
  return ParseLogonConf({bytes, size},
                        ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, kLogonConfKeyValue));
}
