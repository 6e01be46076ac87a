#include "mainwnd/LogonConf.h"

#include "host/text/Codecs.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"
#include "tests/support/Test.h"

namespace {

constexpr char kKey[] = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";

std::string Encipher(const std::string& password) {
  return RC4EncryptToHex(password.c_str(), kKey).value();
}

TEST(LogonConf, GivesANameAndAPasswordOnlyForAWellFormedField) {
  const std::string field = Encipher("secret 1");
  std::string lower = field;
  for (char& c : lower)
    c = static_cast<char>(tolower(c));
  const struct {
    std::string bytes;
    std::optional<Credentials> expected;
  } cases[] = {
      {"sysadmin\t" + field, Credentials{L"sysadmin", L"secret 1"}},
      {"sysadmin\t" + field + std::string(1, '\0') + "more", Credentials{L"sysadmin", L"secret 1"}},
      {"a\t", std::nullopt},
      {"\t" + field, std::nullopt},
      {"sysadmin " + field, std::nullopt},
      {"sysadmin\t" + lower, std::nullopt},
      {"sysadmin\t" + field + "A", std::nullopt},
      {"sysadmin\t" + field + "\r\n", std::nullopt},
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(ParseLogonConf(bytes, FromUtf8(kKey)), expected) << bytes;
  }
  EXPECT_EQ(ParseLogonConf("sysadmin\t" + field, L""), std::nullopt);
}

// In this order: the host has no key at first.
TEST(LogonConf, IsReadOnlyWithTheHostsKeyAndOnlyItsFirst256Bytes) {
  const CString path = Installed(L"ZizAvazoz\\rudozo\\__logon__.conf");
  const std::string password(124, 'p');
  const std::string whole = "manager\t" + Encipher(password);
  ASSERT_EQ(whole.size(), 256u);
  const ScopedFile stored(path, whole + Encipher("more"));
  EXPECT_EQ(ReadLogonConf(), std::nullopt);

  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, kLogonConfKeyValue, FromUtf8(kKey));
  EXPECT_EQ(ReadLogonConf(), (Credentials{L"manager", FromUtf8(password)}));
}

}  // namespace
