// The update agent's client on the real bus, with observers that only take notes.
#include "host/log/MyLog.h"
#include "tests/support/BusEndpoint.h"
#include "tests/support/Toolkit.h"
#include "update/agent/UpdateIpc.h"
#include "update/agent/UpdateNotify.h"

namespace {

using Heard = std::vector<std::pair<UINT, int>>;

struct Observer final : IUpdateDlgObserver {
  LRESULT Notify(UINT message, WPARAM wParam, LPARAM) override {
    heard.emplace_back(message, static_cast<int>(wParam));
    return 0;
  }
  void SetOwnerValue(INotifySubject*) override {}
  BOOL CanNotify() const override { return open; }
  void Show(HWND) override { open = true, ++shown; }
  BOOL IsVisible() const override { return open; }
  bool IsOwnerLocked() const override { return false; }

  Heard Take(size_t count) {
    EXPECT_TRUE(WaitUntil([&] { return heard.size() >= count; }));
    return std::exchange(heard, {});
  }

  Heard heard;
  bool open = false;
  int shown = 0;
};

std::string FromUpdater(const std::string& members) {
  return R"({"src":"quilmodularize.DLL",)" + members + "}";
}

class UpdateAgentTest : public testing::Test {
 protected:
  void SetUp() override {
    StartToolkit();
    notifier.SetDialogObserver(&dialog);
    tips.open = true;
    notifier.SetTipsObserver(&tips);
    notifier.StartUpdate();
    EXPECT_EQ(dialog.Take(1), (Heard{{UM_UPDATE_REQUEST_SENT, 0}}));
    ASSERT_TRUE(WaitUntil([this] { return !agent->GetReceived().empty(); }));
  }

  // What the dialog hears of the message. A heartbeat behind it shows when it has been dealt with.
  Heard Deliver(UINT type, const std::string& body) {
    constexpr int kMark = 4711;
    agent->Send(UPDATE_UI_ENDPOINT, type, body);
    agent->Send(UPDATE_UI_ENDPOINT, UPDMSG_HEARTBEAT, FromUpdater(R"("result":"4711")"));
    EXPECT_TRUE(
        WaitUntil([&] { return !dialog.heard.empty() && dialog.heard.back().second == kMark; }));
    dialog.heard.pop_back();
    return dialog.Take(0);
  }

  static inline CUpdateNotify notifier;
  std::optional<BusEndpoint> agent{
      std::in_place, UPDATE_AGENT_ENDPOINT,
      std::initializer_list{UPDMSG_BEGIN_UPDATE, UPDMSG_POLICY_UPDATE}};
  Observer dialog;
  Observer tips;
};

TEST_F(UpdateAgentTest, SendsItsRequestsByteForByteAndNoneForAnOpenDialog) {
  notifier.StartUpdate();
  EXPECT_EQ(dialog.shown, 2);
  EXPECT_TRUE(CUpdateIpc::GetInstance()->SendPolicyUpdateMsg());
  ASSERT_TRUE(WaitUntil([this] { return agent->GetReceived().size() >= 2; }));

  using namespace std::string_literals;
  EXPECT_EQ(agent->GetReceived(),
            (std::vector<BusEndpoint::Message>{
                {1, "{\n   \"src\" : \"Razidor.exe\",\n   \"updatetype\" : 2\n}\n\0"s},
                {38, "{\n   \"src\" : \"Razidor.exe\"\n}\n\0"s}}));
}

TEST_F(UpdateAgentTest, TurnsEachAnswerIntoItsMessage) {
  const std::tuple<UINT, std::string, Heard> cases[] = {
      {2, FromUpdater(R"("module":"a,b")"), {{UM_UPDATE_BEGIN, 2}}},
      {2, FromUpdater(R"("module":"")") + '\0' + "rest", {{UM_UPDATE_BEGIN, 0}}},
      {4, FromUpdater(R"("module":"a")"), {}},
      {5, FromUpdater(R"("module":"a")"), {{UM_UPDATE_MODULE, 0}}},
      {3, FromUpdater(R"("result":"1","module":"a")"), {{UM_UPDATE_FINISHED, 1}}},
      {3, FromUpdater(R"("result":"1")"), {{UM_UPDATE_FINISHED, 2}}},
      {3, FromUpdater(R"("result":1,"module":"a")"), {{UM_UPDATE_FINISHED, 0}}},
      {3, FromUpdater(R"("result":"4294967297","module":"a")"), {{UM_UPDATE_FINISHED, INT_MAX}}},
      {3, FromUpdater(R"("result":"1","detail":"CONNECTADMINFAIL")"), {{UM_UPDATE_FINISHED, 3}}},
      {3, FromUpdater(R"("detail":"connectInternetFail")"), {{UM_UPDATE_FINISHED, 4}}},
      {3, FromUpdater(R"("detail":"strategyUpdating")"), {{UM_UPDATE_FINISHED, 5}}},
      {3, R"({"src":"quilnetagent","data":{"result":"1"}})", {{UM_UPDATE_FINISHED, 2}}},
      {39, R"({"src":"quilnetagent","data":{"result":"1"}})", {{UM_POLICY_END, 1}}},
  };
  for (const auto& [type, body, expected] : cases)
    EXPECT_EQ(Deliver(type, body), expected) << body;
}

TEST_F(UpdateAgentTest, IgnoresWhatIsNotAWholeSoundReport) {
  const std::string success = R"("result":"1","module":"a")";
  const std::string whole = FromUpdater(success);
  const std::string bodies[] = {
      "",
      whole.substr(0, whole.size() - 1),
      "[1]",
      "null",
      R"({"src":"somebody","result":"1"})",
      R"({"src":"quilnetagent","data":{}})",
      R"({"src":"quilnetagent","data":"1"})",
      FromUpdater(success + ",\"detail\":\"\xC9\xFD\xBC\xB6\""),
      FromUpdater(success + ",\"detail\":\"" + std::string(900000, 'x') + "\""),
      FromUpdater(success + ",\"more\":" + std::string(30000, '[') + std::string(30000, ']')),
  };
  for (const std::string& body : bodies) {
    EXPECT_EQ(Deliver(UPDMSG_UPDATE_FINISHED, body), Heard()) << body.substr(0, 80);
  }
}

TEST_F(UpdateAgentTest, ReadsABodyToItsLengthAndLogsItAsItIs) {
  const std::string body = FromUpdater(R"("result":"1","detail":"%s%n%d")");
  UpdateAgentMsg header{};
  header.type = UPDMSG_UPDATE_FINISHED;
  header.length = static_cast<UINT32>(body.size());
  const std::string packet =
      std::string(reinterpret_cast<char*>(&header), offsetof(UpdateAgentMsg, body)) + body +
      "beyond";

  OpenProgramLog();
  CUpdateNotify::OnReceiveUpdateData(reinterpret_cast<const UpdateAgentMsg*>(packet.data()),
                                     &notifier);
  EXPECT_EQ(dialog.Take(1), (Heard{{UM_UPDATE_FINISHED, 2}}));
  const CString log = ReadProgramLog();
  EXPECT_GE(log.Find(L"dataType:3, data:" + FromUtf8(body) + L"\r\n"), 0) << log;
  EXPECT_GE(log.Find(L"] " + FromUtf8(body) + L"\r\n"), 0) << log;
}

TEST_F(UpdateAgentTest, EndsARequestThatDidNotReachTheAgent) {
  agent.reset();
  dialog.heard.clear();
  CUpdateIpc::GetInstance()->SendPolicyUpdateMsg();
  // The first request's result may have been lost with the agent.
  EXPECT_TRUE(WaitUntil(
      [&] { return !dialog.heard.empty() && dialog.heard.back().first == UM_POLICY_END; }));
  dialog.heard.clear();

  notifier.SendBeginUpdateData();
  EXPECT_EQ(dialog.Take(2), (Heard{{UM_UPDATE_REQUEST_SENT, 0}, {UM_UPDATE_FINISHED, 0}}));
}

TEST_F(UpdateAgentTest, JudgesASendByTheResultThatFailed) {
  constexpr UINT kFirstRequest = 1;
  constexpr UINT kOther = kEndpointBase | 5;
  const std::tuple<UINT, std::vector<SendResult>, size_t> cases[] = {
      {kFirstRequest, {{kOther, kMsgDelivered}, {UPDATE_AGENT_ENDPOINT, 1}}, 1},
      {kFirstRequest, {{UPDATE_AGENT_ENDPOINT, kMsgDelivered}, {kOther, 1}}, 0},
      {kFirstRequest, {}, 0},
      {9999, {{UPDATE_AGENT_ENDPOINT, 1}}, 0},
  };
  for (const auto& [id, results, failures] : cases) {
    CUpdateNotify::OnSendUpdateDataCallBack(id, results.data(), static_cast<UINT>(results.size()),
                                            &notifier);
    EXPECT_EQ(dialog.Take(0), Heard(failures, {UM_UPDATE_FINISHED, 0}));
  }
}

TEST_F(UpdateAgentTest, AStopEndsTheTipsUnlessTheUserHasTriedAgain) {
  notifier.StopUpdate(TRUE);
  notifier.OnTimeMgrTimer();
  EXPECT_EQ(tips.Take(0), (Heard{{UM_TIPS_STOPPED, 0}, {UM_TIPS_ENDED, 0}}));

  notifier.StopUpdate(TRUE);
  notifier.SendBeginUpdateData();
  notifier.OnTimeMgrTimer();
  EXPECT_EQ(tips.Take(0), (Heard{{UM_TIPS_STOPPED, 0}}));
  Deliver(UPDMSG_MODULE_BEGUN, "");
}

}  // namespace
