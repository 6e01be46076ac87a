#include <winsock2.h>

#include <iphlpapi.h>

#include "mainwnd/status/StatusTargetWnd.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScopedImport.h"
#include "tests/support/Test.h"

namespace {

// The address that the program imports; the function's name only leads to a stub.
template <class Function>
Function* Imported(const char* name) {
  return GetExport<Function>(GetModuleHandleW(L"iphlpapi.dll"), name);
}

std::atomic<DWORD> g_address;

DWORD WINAPI OneAddress(MIB_IPADDRTABLE* table, ULONG* size, BOOL) {
  *size = sizeof *table;
  if (!table) return ERROR_INSUFFICIENT_BUFFER;
  *table = {1, {{g_address, 0, 0, 0, 0, 0, 1}}};
  return NO_ERROR;
}

ULONG WINAPI NoAdapters(IP_ADAPTER_INFO*, ULONG*) {
  return ERROR_NO_DATA;
}

bool IsAtomHeld() {
  return GlobalFindAtomW(kConnectedAtomName) != 0;
}

TEST(ConnectionProbe, HoldsTheAtomWhileNetworkAndServiceAreUp) {
  constexpr DWORD kPlantAddress = 0x0A01A8C0, kLoopback = 0x0100007F;
  const ScopedImport addresses(Imported<decltype(OneAddress)>("GetIpAddrTable"), &OneAddress);
  const ScopedImport adapters(Imported<decltype(NoAdapters)>("GetAdaptersInfo"), &NoAdapters);
  g_address = kPlantAddress;
  ServiceCtl(L"connection on");
  const MessageRecorder parent(L"Parent");
  {
    CStatusTargetWnd probe(CStatusBarPanel::GetInstance());
    ASSERT_TRUE(probe.Create(parent));
    EXPECT_TRUE(WaitUntil(IsAtomHeld));

    const auto becomes = [&](bool held) {
      SendMessageW(probe, UM_NET_RECHECK, 0, 0);
      return WaitUntil([&] { return IsAtomHeld() == held; });
    };
    g_address = kLoopback;
    EXPECT_TRUE(becomes(false));
    g_address = kPlantAddress;
    EXPECT_TRUE(becomes(true));
    ServiceCtl(L"connection off");
    EXPECT_TRUE(becomes(false));
    ServiceCtl(L"connection on");
    EXPECT_TRUE(becomes(true));
  }
  EXPECT_FALSE(IsAtomHeld());
}

std::atomic<HANDLE> g_pendingEvent;
std::atomic<bool> g_cancelledWithItsEvent;

DWORD WINAPI PendingRequest(HANDLE*, OVERLAPPED* request) {
  g_pendingEvent = request->hEvent;
  return ERROR_IO_PENDING;
}

BOOL WINAPI CompleteRequest(HANDLE) {
  return g_cancelledWithItsEvent = SetEvent(g_pendingEvent);
}

TEST(AddressWatcher, ReportsChangesAndCancelsItsRequestBeforeItsEventGoes) {
  const ScopedImport notify(Imported<decltype(PendingRequest)>("NotifyAddrChange"),
                            &PendingRequest);
  const ScopedImport cancel(&CancelIo, &CompleteRequest);
  const MessageRecorder window(L"Listener");
  AddressWatcher watcher;
  watcher.Start(window, UM_NET_RECHECK);
  ASSERT_TRUE(WaitUntil([] { return g_pendingEvent != nullptr; }));
  SetEvent(g_pendingEvent);
  EXPECT_TRUE(WaitUntil([&] { return window.received.size() == 1; }));

  watcher.Stop();
  EXPECT_TRUE(WaitUntil([] { return g_cancelledWithItsEvent.load(); }));
}

TEST(DailyUpdate, ADayIsNewOnce) {
  EXPECT_TRUE(IsDailyUpdateEnabled());
  EXPECT_TRUE(IsNewDay());
  EXPECT_FALSE(IsNewDay());
}

}  // namespace
