/*
 * Turns a scan's times and percentage into text, with one shared formatter for both kinds of
 * duration.
 */
#include "whitelist/ScanTexts.h"

namespace {

CString FormatSeconds(int64_t seconds) {
  // The hours are not cut at a day: 90184 seconds give 25:03:04.
  return FormatText(L"%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                    static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

}  // namespace

CString FormatScanDuration(int64_t start, int64_t end) {
  return FormatSeconds(start > 0 && end > start ? end - start : 0);
}

CString FormatElapsedTime(DWORD elapsedMs) {
  constexpr int kSecondsPerDay = 24 * 3600;
  // Widened first, so that adding 500 cannot overflow near the top of a DWORD. 86399500 ms round
  // up to a full day and give 00:00:00.
  return FormatSeconds((int64_t{elapsedMs} + 500) / 1000 % kSecondsPerDay);
}

CString FormatScanPercent(int percent) {
  return FormatText(L"%3d%%", percent);
}
