// The objects of HostSetting.dll. UI thread.
#pragma once

#include <memory>

#include "sdk/HostSetting.h"

// Null until LoadHostSetting succeeds. Nothing here is ever released or freed.
struct HostSettingHolder {
  static HostSettingHolder& Instance();

  IHostSetting* m_pHostSetting = nullptr;
  ISharedMemory* m_pSharedMemory = nullptr;
  HMODULE m_hModule = nullptr;
};

// TRUE when the holder has both objects; until then every call tries again.
BOOL LoadHostSetting(HostSettingHolder* holder);

// The holder's host-settings object as it is; this loads nothing.
inline IHostSetting* GetHostSetting() {
  return HostSettingHolder::Instance().m_pHostSetting;
}

// The holder's shared-memory object while Run has the shared block open, else null.
extern ISharedMemory* g_pSharedMemory;

struct SubInterfaceCloser {
  void operator()(IDeviceTypeControl* control) const { control->Dispose(); }
  void operator()(IDeviceControl* control) const { control->Dispose(); }
  void operator()(IOtpVerifier* verifier) const { verifier->Release(); }
  void operator()(IConfigImport* import) const { import->Release(); }
};

template <class Interface>
using UniqueSubInterface = std::unique_ptr<Interface, SubInterfaceCloser>;

// Null without host settings, with an older library, or when it has no such object.
template <class Interface>
UniqueSubInterface<Interface> GetSubInterface(IHostSetting* settings) {
  void* object = nullptr;
  if (auto* newer = dynamic_cast<IHostSetting3*>(settings)) {
    newer->GetSubInterface(Interface::kId, &object);
  }
  return UniqueSubInterface<Interface>(static_cast<Interface*>(object));
}
