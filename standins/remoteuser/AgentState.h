// What RemoteUser.dll answers and servicectl sets.
#pragma once

#include "standins/hostsetting/SettingsStore.h"

inline constexpr Setting kConnectedSetting = {"connected", 0, 0, 1};

// In seconds since 1970; 0 is never.
inline constexpr Setting kPolicyTimeSetting = {"policy-time", 0, 0, INT_MAX};
