// Versions and times as the user reads them.
#pragma once

#include <cstdint>

#include "platform/window/String.h"

// For the status bar: 6.0.2.1001beta is "6.0.2beta" and 6.1.0.2000 is "6.1". Empty unless the
// version has four components.
CString FormatDisplayVersion(const CString& version);

// For the update dialog: 6.0.2.1001 is "2.1001". A shorter version stays as it is.
CString FormatMainVersion(const CString& version);

// Seconds since 1970 in local time; empty when they are out of range.
CString FormatLocalDate(int64_t seconds);
CString FormatLocalDateTime(int64_t seconds);
