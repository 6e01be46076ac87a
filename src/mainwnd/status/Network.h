// Whether the host has a network, and when its addresses change.
#pragma once

#include <windows.h>

#include "platform/window/Handles.h"

// Some primary or dynamic address other than the loopback's. Any thread.
bool HasNetworkAddress(bool countUnassigned);

// Some adapter has a gateway. Any thread.
bool HasGateway();

// Posts a message to a window after each change of the host's addresses.
class AddressWatcher {
 public:
  AddressWatcher() = default;
  AddressWatcher(const AddressWatcher&) = delete;
  AddressWatcher& operator=(const AddressWatcher&) = delete;
  ~AddressWatcher() { Stop(); }

  void Start(HWND window, UINT message);
  void Stop();

 private:
  std::shared_ptr<void> m_hStop;  // Shared with the thread, which may be slow to end.
  UniqueHandle m_hThread;
};
