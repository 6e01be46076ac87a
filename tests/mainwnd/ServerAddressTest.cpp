#include "mainwnd/status/ServerAddress.h"

#include "host/IpcUserHolder.h"
#include "mainwnd/status/MainTipsWnd.h"
#include "platform/window/Registry.h"
#include "sdk/Installation.h"
#include "tests/support/FakeAgent.h"
#include "tests/support/Test.h"

namespace {

using enum AddressForm;

TEST(ServerAddress, IsTakenApartByItsLook) {
  const std::tuple<CString, AddressForm, CString, int> cases[] = {
      {L"[fe80::1]:8443", kIPv6, L"[fe80::1]", 8443},
      {L"[fe80::1]:70000", kIPv6, L"[fe80::1]", 80},
      {L"[fe80::1]8443", kIPv6, L"", 80},
      {L"[]:1", kName, L"[]", 1},
      {L"[fe80::g]", kName, L"", 80},
      {L"192.168.1.10:8080", kIPv4, L"192.168.1.10", 8080},
      {L"192.168.1.10", kIPv4, L"", 80},
      {L"1..2.3", kIPv4, L"", 80},
      {L"1.2.3.", kName, L"", 80},
      {L"256.1.1.1", kName, L"", 80},
      {L"1.2.3.4.5", kName, L"", 80},
      {L"console:4294967297", kName, L"console", 80},
      {L"", kNone, L"", 80},
  };
  for (const auto& [address, form, host, port] : cases) {
    EXPECT_EQ(std::tuple(GetAddressForm(address), GetServerHost(address), GetServerPort(address)),
              std::tuple(form, host, port))
        << address;
  }
}

TEST(ServerAddress, PrefersIPv6AndIsEmptyWithoutAnInstallationFolder) {
  ServiceCtl(L"connection on 10.0.0.1:80");
  EXPECT_EQ(ReadServerAddress(), L"10.0.0.1:80");
  ServiceCtl(L"connection on [::1]:81");
  EXPECT_EQ(ReadServerAddress(), L"[::1]:81");

  // Anybody may create this file, at which an empty folder name would point.
  WriteTestFile(L"C:\\ulvar\\smart.dat", "[info]\r\nsev=planted:1\r\n");
  SetCurrentDirectoryW(L"C:\\");
  const CString key = CString(kAppPathsKey) + kClientAppPathsEntry;
  WriteRegistryDword(HKEY_LOCAL_MACHINE, key, L"Path", 0x41414141);
  EXPECT_EQ(ReadServerAddress(), L"");
  WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"Path", Installed(nullptr));
}

// An agent that fills the whole reply, leaving no room for a terminator.
struct FillingAgent final : FakeAgent {
  STDMETHODIMP Query(const wchar_t*, IpcReply* reply) override {
    std::ranges::fill(reply->text, L'7');
    reply->result = 0;
    return S_OK;
  }
};

HRESULT CreateFillingAgent(DWORD, IIPCUser** out) {
  static FillingAgent agent;
  *out = &agent;
  return S_OK;
}

TEST(AgentReply, IsTerminatedWhateverTheAgentWrites) {
  const ScopedAgentFactory<CreateFillingAgent> offer;
  IpcUserHolder agent;
  ASSERT_TRUE(agent.LoadIpcUser());
  IpcReply reply;
  ASSERT_EQ(agent.QueryProp(kIpcPropConnected, &reply), S_OK);
  EXPECT_EQ(std::ranges::find(reply.text, L'\0') - reply.text, std::ssize(reply.text) - 1);
}

TEST(AgentReply, EndsWithItsBuffer) {
  IpcReply replies[2];
  memset(replies, '7', sizeof replies);
  replies[1].text[0] = L'\0';
  EXPECT_EQ(ReadNarrowReply(replies[0]).GetLength(), int{sizeof replies[0].text});
}

}  // namespace
