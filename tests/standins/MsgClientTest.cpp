#include "standins/ipcclient/MsgClient.h"

#include "tests/support/BusEndpoint.h"

namespace {

constexpr UINT kFirst = 0x101;
constexpr UINT kSecond = 0x102;

TEST(MessageBus, DeliversWholeBodiesInOrderAndReportsEachOutcome) {
  BusEndpoint sender(kFirst, {});
  EXPECT_EQ(sender.SendAndWait(kSecond, 7, "early"), kMsgNoEndpoint);

  BusEndpoint receiver(kSecond, {7});
  EXPECT_FALSE(MsgClient().Register(kSecond, 1)) << "the endpoint is taken";
  EXPECT_EQ(sender.SendAndWait(kSecond, 8, "unwanted"), kMsgNotSubscribed);
  EXPECT_FALSE(sender.Send(kSecond, 7, std::string(kMaxMsgBytes + 1, 'x')));

  std::vector<BusEndpoint::Message> sent = {
      {7, ""}, {7, std::string("a\0b", 3)}, {7, std::string(kMaxMsgBytes, 'x')}};
  for (int index = 0; index < 30; ++index)
    sent.emplace_back(7, std::to_string(index));
  for (const auto& [type, body] : sent)
    ASSERT_TRUE(sender.Send(kSecond, type, body));
  ASSERT_TRUE(WaitUntil([&] { return receiver.GetReceived().size() >= sent.size(); }));
  EXPECT_TRUE(receiver.GetReceived() == sent);
}

TEST(MessageBus, OutlivesCallersThatBreakOffOrLie) {
  BusEndpoint sender(kFirst, {});
  BusEndpoint receiver(kSecond, {0, 7});

  UpdateAgentMsg header{};
  const auto packet = [&](UINT32 claimedLength) {
    header.length = claimedLength;
    return std::string(reinterpret_cast<char*>(&header), offsetof(UpdateAgentMsg, body)) + "abc";
  };
  const UniqueHandle never = CreateManualResetEvent();
  for (const std::string& bytes : {std::string(), std::string("x"), packet(100), packet(~0u)}) {
    Pipe caller = Pipe::Connect(kSecond, never.get());
    ASSERT_TRUE(caller);
    if (!bytes.empty()) caller.Write(bytes);
  }

  EXPECT_EQ(sender.SendAndWait(kSecond, 7, "sound"), kMsgDelivered);
  ASSERT_TRUE(WaitUntil([&] { return !receiver.GetReceived().empty(); }));
  EXPECT_EQ(receiver.GetReceived(), (std::vector<BusEndpoint::Message>{{7, "sound"}}));
}

TEST(MessageBus, IsClosedToAUserWhoIsNoAdministrator) {
  const BusEndpoint receiver(kSecond, {7});

  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
  SID_AND_ATTRIBUTES disabled{administrators, 0};
  HANDLE own = nullptr;
  HANDLE restricted = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own));
  ASSERT_TRUE(CreateRestrictedToken(own, 0, 1, &disabled, 0, nullptr, 0, nullptr, &restricted));
  const UniqueHandle tokens[] = {UniqueHandle(own), UniqueHandle(restricted)};

  const UniqueHandle never = CreateManualResetEvent();
  ASSERT_TRUE(ImpersonateLoggedOnUser(restricted));
  EXPECT_FALSE(Pipe::Connect(kSecond, never.get()));
  RevertToSelf();
  EXPECT_TRUE(Pipe::Connect(kSecond, never.get()));
}

}  // namespace
