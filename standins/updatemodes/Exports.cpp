// Dizezidivur.dll: the game mode and the 3G mode are as servicectl has set them, and both always
// hold updates back. Nothing else about them can be changed, so the setters answer FALSE.
#include "platform/window/Boundary.h"
#include "standins/common/Standin.h"
#include "standins/updatemodes/UpdateModes.h"

namespace {

BOOL IsOn(const Setting& mode) {
  return CatchAll(FALSE, [&] { return SettingsStore().Get(mode); });
}

}  // namespace

STANDIN_EXPORT BOOL IsGameMode() {
  return IsOn(kGameModeSetting);
}

STANDIN_EXPORT BOOL Is3GMode() {
  return IsOn(k3GModeSetting);
}

#define FIXED_ANSWER(name, answer) \
  STANDIN_EXPORT BOOL name() {     \
    return answer;                 \
  }

FIXED_ANSWER(IsGameModeNotUpdate, TRUE)
FIXED_ANSWER(Is3GModeNotUpdate, TRUE)
FIXED_ANSWER(IsForceUpdateLibs, FALSE)
FIXED_ANSWER(IsHaveFullScreenApp, FALSE)
FIXED_ANSWER(SetGameModeNotUpdate, FALSE)
FIXED_ANSWER(SetForceUpdateLibsFlag, FALSE)
FIXED_ANSWER(Set3GModeNotUpdate, FALSE)
