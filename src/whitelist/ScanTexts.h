// How the white-list page writes a scan's figures.
#pragma once

#include <cstdint>

#include "platform/window/String.h"

// "25:03:04" from two times in seconds. Zero when the start is unknown (0) or lies after the end,
// as it does when the clock was set back in between.
CString FormatScanDuration(int64_t start, int64_t end);

// The same for a scan that still runs: rounded to a second, and starting over after a day.
CString FormatElapsedTime(DWORD elapsedMs);

// Padded with blanks to three digits.
CString FormatScanPercent(int percent);
