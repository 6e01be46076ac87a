// QuilCore.dll, the application-safety core.
#pragma once

#include "sdk/Sdk.h"

// We obtain it and call none of its operations. It lives as long as the library.
struct IQuilOperator {
  SDK_UNUSED_SLOTS(0, 1)
};

// Export "InitQuilFramework".
using InitQuilFrameworkFn = bool(int reserved, IQuilOperator** out);
