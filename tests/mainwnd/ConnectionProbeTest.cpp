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

constexpr DWORD kPlantAddress = 0x0A01A8C0, kLoopback = 0x0100007F;

TEST(ConnectionProbe, HoldsTheAtomWhileNetworkAndServiceAreUp) {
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

std::atomic<int> g_addressQueries;
std::atomic<int> g_libraryOpens;
CString g_library;

DWORD WINAPI CountedAddress(MIB_IPADDRTABLE* table, ULONG* size, BOOL sorted) {
  if (table) ++g_addressQueries;
  return OneAddress(table, size, sorted);
}

// The verifier's look at the library's file.
HANDLE WINAPI NoteTheLibraryOpened(LPCWSTR path, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                   HANDLE pattern) {
  if (path && g_library.CompareNoCase(path) == 0) ++g_libraryOpens;
  return ScopedImport<decltype(CreateFileW)>::real(path, access, share, security, disposition,
                                                   flags, pattern);
}

TEST(ConnectionProbe, AMissingServiceLibraryIsLookedForOnce) {
  const ScopedImport addresses(Imported<decltype(CountedAddress)>("GetIpAddrTable"),
                               &CountedAddress);
  const ScopedImport adapters(Imported<decltype(NoAdapters)>("GetAdaptersInfo"), &NoAdapters);
  g_address = kPlantAddress;
  g_library = Installed(L"Ulvar\\YelkEntInfo.dll");
  const ScopedFile missing(g_library, std::nullopt);
  const ScopedImport opened(&CreateFileW, &NoteTheLibraryOpened,
                            GetModuleHandleW(L"VuravoraDI.dll"));
  const MessageRecorder parent(L"Parent");
  CStatusTargetWnd probe(CStatusBarPanel::GetInstance());
  ASSERT_TRUE(probe.Create(parent));
  ASSERT_TRUE(WaitUntil([] { return g_libraryOpens > 0; }));
  for (int recheck = 0; recheck < 3; ++recheck) {
    // A network test and a service test each ask for the addresses.
    const int asked = g_addressQueries;
    SendMessageW(probe, UM_NET_RECHECK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return g_addressQueries >= asked + 2; }));
  }
  EXPECT_EQ(g_libraryOpens, 1);
  probe.DestroyWindow();
}

std::atomic<DWORD> g_uiThread;
std::atomic<bool> g_hang;
HANDLE g_hanging;
HANDLE g_release;
std::atomic<int> g_hangEnded;  // 1: released; 2: it waited out its time.

DWORD WINAPI HangingAddress(MIB_IPADDRTABLE* table, ULONG* size, BOOL sorted) {
  if (table && g_hang && GetCurrentThreadId() != g_uiThread) {
    g_hang = false;
    SetEvent(g_hanging);
    g_hangEnded = WaitForSingleObject(g_release, kPatienceMs) == WAIT_OBJECT_0 ? 1 : 2;
  }
  return OneAddress(table, size, sorted);
}

// The UI thread gives the probe's thread a second to end, not the minutes that a hung query may
// take; the thread then ends on its own, and finds what it works on still there.
TEST(ConnectionProbe, ItsWindowGoesWithoutWaitingOutAQueryThatHangs) {
  const ScopedImport addresses(Imported<decltype(HangingAddress)>("GetIpAddrTable"),
                               &HangingAddress);
  const ScopedImport adapters(Imported<decltype(NoAdapters)>("GetAdaptersInfo"), &NoAdapters);
  const UniqueHandle hanging = CreateManualResetEvent(), release = CreateManualResetEvent();
  g_hanging = hanging.get();
  g_release = release.get();
  g_uiThread = GetCurrentThreadId();
  g_address = kPlantAddress;
  const MessageRecorder parent(L"Parent");
  {
    auto probe = std::make_unique<CStatusTargetWnd>(CStatusBarPanel::GetInstance());
    ASSERT_TRUE(probe->Create(parent));
    g_hang = true;
    SendMessageW(*probe, UM_NET_RECHECK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return WaitForSingleObject(hanging.get(), 0) == WAIT_OBJECT_0; }));
    probe->DestroyWindow();
  }
  SetEvent(release.get());
  EXPECT_TRUE(WaitUntil([] { return g_hangEnded != 0; }));
  EXPECT_EQ(g_hangEnded, 1);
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
