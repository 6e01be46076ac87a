#include "standins/ipcclient/MsgClient.h"

#include <sddl.h>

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

// Wine does not enforce the list, so it is read back.
TEST(MessageBus, IsOpenToLocalAdministratorsAndTheSystemOnly) {
  const BusEndpoint receiver(kSecond, {7});
  const UniqueHandle pipe =
      OpenFileHandle(L"\\\\.\\pipe\\RazIdor.MsgBus.00000102", GENERIC_READ, 0, OPEN_EXISTING);
  BYTE descriptor[1024];
  DWORD size = 0;
  ASSERT_TRUE(GetKernelObjectSecurity(pipe.get(), DACL_SECURITY_INFORMATION, descriptor,
                                      sizeof descriptor, &size));
  wchar_t* text = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
  const Unique<HLOCAL, &LocalFree> owner(text);
  CString list = CString(text).Mid(CString(text).Find(L'('));
  list.Replace(L"FA", L"GA");
  EXPECT_EQ(list, L"(D;;GA;;;NU)(A;;GA;;;SY)(A;;GA;;;BA)");
}

}  // namespace
