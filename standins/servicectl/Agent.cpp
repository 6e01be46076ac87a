// Plays the update agent, the client agent's connection, and the modes that hold updates back.
#include <ctime>

#include "platform/window/File.h"
#include "sdk/UpdateAgent.h"
#include "standins/common/Standin.h"
#include "standins/ipcclient/MsgClient.h"
#include "standins/remoteuser/AgentState.h"
#include "standins/servicectl/Command.h"
#include "standins/updatemodes/UpdateModes.h"

namespace {

constexpr char kModules[] = "viruslib,leaklib";

// Hands values from the bus's thread to the main one, in order.
class Mailbox {
 public:
  void Put(UINT value) {
    const std::scoped_lock lock(m_lock);
    m_values.push_back(value);
    ReleaseSemaphore(m_hCount.get(), 1, nullptr);
  }

  UINT Take() {
    WaitForSingleObject(m_hCount.get(), INFINITE);
    const std::scoped_lock lock(m_lock);
    const UINT value = m_values.front();
    m_values.pop_front();
    return value;
  }

 private:
  CCriticalSection m_lock;
  std::deque<UINT> m_values;
  UniqueHandle m_hCount{CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr)};
};

class Agent {
 public:
  Agent() {
    m_bus.SetReceiveCallback([](const UpdateAgentMsg* message,
                                void* box) { static_cast<Mailbox*>(box)->Put(message->type); },
                             &m_requests);
    m_bus.SetSendResultCallback([](UINT, const SendResult* result, UINT,
                                   void* box) { static_cast<Mailbox*>(box)->Put(result->status); },
                                &m_statuses);
  }

  void Listen() {
    m_bus.Subscribe(UPDMSG_BEGIN_UPDATE, 0);
    m_bus.Subscribe(UPDMSG_POLICY_UPDATE, 0);
    Require(m_bus.Register(UPDATE_AGENT_ENDPOINT, 1), L"another agent is running");
    PrintLine(L"listening");
  }

  void WaitForRequest() {
    PrintLine(m_requests.Take() == UPDMSG_BEGIN_UPDATE ? L"asked for an update"
                                                       : L"asked for policies");
  }

  void Send(UINT type, const std::string& body) {
    const MsgTarget target{.endpoint = UPDATE_UI_ENDPOINT};
    UINT id = 0;
    Require(m_bus.Send(&target, type, body.data(), static_cast<UINT>(body.size()), &id),
            L"the bus refuses the message");
    Require(m_statuses.Take() == kMsgDelivered,
            L"not delivered; the interface listens once it has asked for an update");
  }

  void Report(UINT type, int result, const char* modules, const char* detail = "") {
    Send(type, ToUtf8(FormatText(LR"({"src":"%hs","result":"%d","module":"%hs","detail":"%hs"})",
                                 kSenderUpdater, result, modules, detail)));
  }

  void UpdateModule() {
    Report(UPDMSG_MODULE_BEGUN, 0, "");
    Report(UPDMSG_MODULE_FINISHED, 1, "");
  }

  void Begin() {
    Report(UPDMSG_UPDATE_BEGUN, 0, kModules);
    UpdateModule();
  }

  void Finish() {
    UpdateModule();
    Report(UPDMSG_UPDATE_FINISHED, 1, kModules);
  }

  void Fail(const char* detail) { Report(UPDMSG_UPDATE_FINISHED, 0, "", detail); }

  void EndPolicyUpdate(bool succeeded) {
    if (succeeded) SettingsStore().Set(kPolicyTimeSetting, static_cast<int>(time(nullptr)));
    Send(UPDMSG_HEARTBEAT, ToUtf8(FormatText(LR"({"src":"%hs","data":{"result":"%d"}})",
                                             kSenderNetAgent, int{succeeded})));
  }

 private:
  Mailbox m_requests;
  Mailbox m_statuses;
  MsgClient m_bus;  // Last: its thread writes to the others.
};

using Answer = void (*)(Agent&);

Answer FindAnswer(const CString& name) {
  static const std::map<CString, Answer> answers = {
      {L"updated",
       [](Agent& agent) {
         agent.Begin();
         agent.Finish();
       }},
      {L"first-half", [](Agent& agent) { agent.Begin(); }},
      {L"second-half", [](Agent& agent) { agent.Finish(); }},
      {L"nothing-new", [](Agent& agent) { agent.Report(UPDMSG_UPDATE_FINISHED, 1, ""); }},
      {L"failed", [](Agent& agent) { agent.Fail(""); }},
      {L"no-server", [](Agent& agent) { agent.Fail(kDetailAdminUnreachable); }},
      {L"no-internet", [](Agent& agent) { agent.Fail(kDetailInternetUnreachable); }},
      {L"policies-busy", [](Agent& agent) { agent.Fail(kDetailPoliciesUpdating); }},
      {L"policies-updated", [](Agent& agent) { agent.EndPolicyUpdate(true); }},
      {L"policies-failed", [](Agent& agent) { agent.EndPolicyUpdate(false); }},
      {L"silence", [](Agent&) {}},
  };
  Require(answers.contains(name), L"no such answer: " + name);
  return answers.at(name);
}

void AnswerRequests(const Arguments& names) {
  std::vector<Answer> answers(names.size());
  std::ranges::transform(names, answers.begin(), FindAnswer);

  Agent agent;
  agent.Listen();
  for (const Answer answer : answers) {
    agent.WaitForRequest();
    answer(agent);
  }
}

void Tell(const Arguments& args) {
  Agent agent;
  FindAnswer(args[0])(agent);
}

void SendFile(const Arguments& args) {
  const auto body = ReadWholeFile(args[1]);
  Require(body.has_value(), L"cannot read " + args[1]);
  Agent().Send(ParseNumber(args[0]), *body);
}

template <const Setting& kSetting>
void Switch(const Arguments& args) {
  Require(args[0] == L"on" || args[0] == L"off", L"say on or off");
  SettingsStore().Set(kSetting, args[0] == L"on");
}

void SetConnection(const Arguments& args) {
  Switch<kConnectedSetting>(args);
  if (args.size() < 2) return;
  Require(WritePrivateProfileStringW(L"info", args[1].Left(1) == L"[" ? L"sev_v6" : L"sev", args[1],
                                     GetInstalledPath(L"ulvar\\smart.dat")),
          L"cannot store the server's address");
}

const Command kAnswer(
    L"agent answer", L"ANSWER...",
    L"Is the update agent until it has given each answer to one request. To an update: updated,\r\n"
    L"    nothing-new, failed, no-server, no-internet, policies-busy, first-half, second-half "
    L"or\r\n"
    L"    silence. To a policy update: policies-updated or policies-failed.",
    AnswerRequests);
const Command kTell(L"agent tell", L"ANSWER", L"Gives one of those answers unasked.", Tell);
const Command kSend(L"agent send", L"TYPE FILE",
                    L"Sends the interface the file's bytes as a message of that type.", SendFile);
const Command kConnection(
    L"connection", L"on|off [HOST:PORT]",
    L"Sets whether the host counts as connected to its server; the interface asks every minute.",
    SetConnection);
const Command kGameMode(L"game-mode", L"on|off", L"Sets the game mode, which refuses updates.",
                        Switch<kGameModeSetting>);
const Command k3GMode(
    L"3g-mode", L"on|off",
    L"Sets the 3G mode, which refuses updates where netmon\\3gidentify.dll is installed.",
    Switch<k3GModeSetting>);

}  // namespace
