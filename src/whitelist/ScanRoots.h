#pragma once

#include <vector>

#include "platform/window/String.h"

// False too for a drive that cannot be asked.
BOOL IsUsbDrive(const CString& root);

// The fixed drives, as "C:". A USB disk calls itself fixed too, but is no part of the host.
std::vector<CString> BuildScanRoots();
