// YelkEntInfo.dll: the service is connected only while servicectl says so.
#include "platform/window/Boundary.h"
#include "standins/common/Standin.h"
#include "standins/remoteuser/AgentState.h"

STANDIN_EXPORT int GetSvcConnectStatus() {
  return CatchAll(-1, [] { return SettingsStore().Get(kConnectedSetting); });
}
