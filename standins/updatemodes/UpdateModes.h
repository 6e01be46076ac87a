// What Dizezidivur.dll answers and servicectl sets.
#pragma once

#include "standins/hostsetting/SettingsStore.h"

inline constexpr Setting kGameModeSetting = {"game-mode", 0, 0, 1};
inline constexpr Setting k3GModeSetting = {"3g-mode", 0, 0, 1};
