#include "standins/ipcclient/MsgClient.h"

#include "platform/window/Boundary.h"
#include "platform/window/Thread.h"

namespace {

// A packet is an UpdateAgentMsg as the receiver gets it. It is answered with its status.
constexpr size_t kHeaderBytes = offsetof(UpdateAgentMsg, body);
constexpr size_t kMaxQueued = 256;

template <class T>
std::string BytesOf(const T& value, size_t size = sizeof(T)) {
  return std::string(reinterpret_cast<const char*>(&value), size);
}

}  // namespace

MsgClient::MsgClient() : m_hWorker(StartThread([this] { RunTasks(); })) {}

MsgClient::~MsgClient() {
  SetEvent(m_hStop.get());
  for (const HANDLE thread : {m_hListener.get(), m_hWorker.get()}) {
    if (thread) WaitAnsweringSentMessages(thread, INFINITE);
  }
}

BOOL MsgClient::Register(UINT endpoint, int) {
  return CatchAll(false, [&] {
    const std::scoped_lock lock(m_lock);
    if (m_hListener) return false;
    const auto pipe = std::make_shared<Pipe>(Pipe::Listen(endpoint, m_hStop.get()));
    if (!*pipe) return false;

    m_hListener = StartThread([this, pipe] {
      while (pipe->Accept())
        CatchAll([&] { ServeCaller(*pipe); });
    });
    return m_hListener != nullptr;
  });
}

BOOL MsgClient::Send(const MsgTarget* target, UINT type, const char* body, UINT length,
                     UINT* messageId) {
  if (!target || !body || !messageId || length > kMaxMsgBytes || !HasRoom()) return FALSE;
  return CatchAll([&] {
    UpdateAgentMsg header{};
    header.type = type;
    header.length = length;

    const std::scoped_lock lock(m_lock);
    *messageId = ++m_lastId;
    Enqueue([this, id = *messageId, endpoint = target->endpoint,
             packet = BytesOf(header, kHeaderBytes).append(body, length)] {
      const SendResult result{endpoint, Deliver(endpoint, packet)};
      ReadLocked(m_onSendResult)(id, &result, 1u);
    });
  });
}

BOOL MsgClient::Subscribe(UINT type, int) {
  const std::scoped_lock lock(m_lock);
  return CatchAll([&] { m_subscriptions.insert(type); });
}

BOOL MsgClient::SetReceiveCallback(MsgReceiveProc* callback, void* context) {
  const std::scoped_lock lock(m_lock);
  m_onReceive = {callback, context};
  return TRUE;
}

BOOL MsgClient::SetSendResultCallback(MsgSendResultProc* callback, void* context) {
  const std::scoped_lock lock(m_lock);
  m_onSendResult = {callback, context};
  return TRUE;
}

bool MsgClient::HasRoom() {
  const std::scoped_lock lock(m_lock);
  return m_hWorker && m_tasks.size() < kMaxQueued;
}

void MsgClient::Enqueue(std::function<void()> task) {
  const std::scoped_lock lock(m_lock);
  m_tasks.push_back(std::move(task));
  SetEvent(m_hQueued.get());
}

void MsgClient::RunTasks() {
  const HANDLE events[] = {m_hStop.get(), m_hQueued.get()};
  while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    std::unique_lock lock(m_lock);
    if (m_tasks.empty()) continue;
    const auto task = std::move(m_tasks.front());
    m_tasks.pop_front();
    if (!m_tasks.empty()) SetEvent(m_hQueued.get());
    lock.unlock();
    CatchAll(task);
  }
}

UINT32 MsgClient::Deliver(UINT endpoint, const std::string& packet) {
  Pipe pipe = Pipe::Connect(endpoint, m_hStop.get());
  if (!pipe) return kMsgNoEndpoint;
  UINT32 status = 0;
  return pipe.Write(packet) && pipe.Read(&status, sizeof status) ? status : kMsgLost;
}

void MsgClient::ServeCaller(Pipe& pipe) {
  UpdateAgentMsg header{};
  if (!pipe.Read(&header, kHeaderBytes) || header.length > kMaxMsgBytes) return;
  std::string packet = BytesOf(header, kHeaderBytes) + std::string(header.length, '\0');
  if (!pipe.Read(packet.data() + kHeaderBytes, header.length)) return;

  // The sender hears first: the receiver may end its process as soon as it has the message.
  const bool wanted = ReadLocked(m_subscriptions).contains(header.type);
  const UINT32 status = !wanted ? kMsgNotSubscribed : HasRoom() ? kMsgDelivered : kMsgLost;
  char hangUp = 0;
  if (!pipe.Write(BytesOf(status))) return;
  pipe.Read(&hangUp, 1);  // Dropping the caller before it has read would discard the status.

  if (status != kMsgDelivered) return;
  Enqueue([this, packet = std::move(packet)] {
    ReadLocked(m_onReceive)(reinterpret_cast<const UpdateAgentMsg*>(packet.data()));
  });
}
