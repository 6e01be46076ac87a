// IPCClient.dll: a message bus between the processes of this host.
#include "platform/window/Boundary.h"
#include "standins/common/Standin.h"
#include "standins/ipcclient/MsgClient.h"

STANDIN_EXPORT BOOL CreateMsgClient(IMsgClient** out) {
  return out && CatchAll([&] { *out = new MsgClient; });
}
