#pragma once

#include "standins/ipcclient/MsgClient.h"
#include "tests/support/Test.h"

// An endpoint of the message bus in this process, which keeps what it receives.
class BusEndpoint {
 public:
  using Message = std::pair<UINT, std::string>;

  BusEndpoint(UINT endpoint, std::initializer_list<UINT> subscriptions) {
    m_client.SetReceiveCallback(OnReceive, this);
    m_client.SetSendResultCallback(OnSendResult, this);
    for (const UINT type : subscriptions)
      m_client.Subscribe(type, 0);
    EXPECT_TRUE(m_client.Register(endpoint, 1));
  }

  bool Send(UINT endpoint, UINT type, const std::string& body) {
    const MsgTarget target{.endpoint = endpoint};
    return m_client.Send(&target, type, body.data(), static_cast<UINT>(body.size()), &m_sentId);
  }

  // Returns the status of the delivery.
  UINT32 SendAndWait(UINT endpoint, UINT type, const std::string& body) {
    EXPECT_TRUE(Send(endpoint, type, body) &&
                WaitUntil([this] { return m_reportedId == m_sentId; }));
    return m_status;
  }

  std::vector<Message> GetReceived() {
    const std::scoped_lock lock(m_lock);
    return m_received;
  }

 private:
  static void OnReceive(const UpdateAgentMsg* message, void* context) {
    auto* self = static_cast<BusEndpoint*>(context);
    const std::scoped_lock lock(self->m_lock);
    self->m_received.emplace_back(message->type, std::string(message->body, message->length));
  }

  static void OnSendResult(UINT id, const SendResult* results, UINT, void* context) {
    auto* self = static_cast<BusEndpoint*>(context);
    self->m_status = results->status;
    self->m_reportedId = id;
  }

  CCriticalSection m_lock;
  std::vector<Message> m_received;
  UINT m_sentId = 0;
  std::atomic<UINT> m_reportedId = 0;
  std::atomic<UINT32> m_status = 0;
  MsgClient m_client;  // Last: its thread writes to the others.
};
