#include "mainwnd/status/Network.h"

#include <winsock2.h>

#include <iphlpapi.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/window/Thread.h"

namespace {

constexpr DWORD kStopWaitMs = 1000;
constexpr DWORD kLoopbackAddress = 0x0100007F;  // In the network's byte order.
constexpr WORD kPrimaryOrDynamic = 0x1 | 0x4;

// Calls fill(table, &size) once to learn the size and once for the table; empty on failure.
template <class Table, class Fill>
std::vector<Table> ReadTable(Fill fill) {
  ULONG size = 0;
  fill(nullptr, &size);
  std::vector<Table> table(size / sizeof(Table) + 1);
  if (fill(table.data(), &size) != NO_ERROR) table.clear();
  return table;
}

// True once the system has let go of the request.
bool CancelRequest(HANDLE device, OVERLAPPED& request) {
  // From Vista on there is a function for just this.
  auto* cancel = GetExport<BOOL WINAPI(OVERLAPPED*)>(GetModuleHandleW(L"iphlpapi.dll"),
                                                     "CancelIPChangeNotify");
  return ((cancel && cancel(&request)) || CancelIo(device)) &&
         WaitForSingleObject(request.hEvent, kStopWaitMs / 2) == WAIT_OBJECT_0;
}

void WatchAddresses(HANDLE stop, HWND window, UINT message) {
  struct Request {
    UniqueHandle changed = CreateManualResetEvent();
    OVERLAPPED overlapped{};
  };
  auto request = std::make_unique<Request>();
  request->overlapped.hEvent = request->changed.get();

  const HANDLE events[] = {stop, request->changed.get()};
  for (HANDLE device = nullptr;
       request->changed && NotifyAddrChange(&device, &request->overlapped) == ERROR_IO_PENDING;) {
    if (WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
      // The system writes to a request that it still has, so that one is never freed.
      if (!CancelRequest(device, request->overlapped)) request.release();
      return;
    }
    ResetEvent(request->changed.get());
    PostMessageW(window, message, 0, 0);
  }
}

}  // namespace

bool HasNetworkAddress(bool countUnassigned) {
  const auto table = ReadTable<MIB_IPADDRTABLE>(
      [](MIB_IPADDRTABLE* out, ULONG* size) { return GetIpAddrTable(out, size, FALSE); });
  return !table.empty() && std::ranges::any_of(std::span(table[0].table, table[0].dwNumEntries),
                                               [&](const MIB_IPADDRROW& row) {
                                                 return (row.wType & kPrimaryOrDynamic) &&
                                                        row.dwAddr != kLoopbackAddress &&
                                                        (countUnassigned || row.dwAddr != 0);
                                               });
}

bool HasGateway() {
  const auto table = ReadTable<IP_ADAPTER_INFO>(
      [](IP_ADAPTER_INFO* out, ULONG* size) { return GetAdaptersInfo(out, size); });
  for (auto* adapter = table.empty() ? nullptr : table.data(); adapter; adapter = adapter->Next) {
    if (adapter->GatewayList.IpAddress.String[0] != '\0') return true;
  }
  return false;
}

void AddressWatcher::Start(HWND window, UINT message) {
  Stop();
  m_hStop = CreateManualResetEvent();
  if (m_hStop)
    m_hThread = StartThread([=, stop = m_hStop] { WatchAddresses(stop.get(), window, message); });
}

void AddressWatcher::Stop() {
  if (!m_hThread) return;
  SetEvent(m_hStop.get());
  WaitForSingleObject(std::exchange(m_hThread, nullptr).get(), kStopWaitMs);
}
