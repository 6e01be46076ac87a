#pragma once

#include <functional>
#include <set>

#include "standins/localdata/Entry.h"
#include "standins/localdata/Jobs.h"

namespace localdata {

struct ScanProgress {
  int programs = 0;
  int filesSeen = 0;   // Looked at, leaving out those that could not be read.
  int filesInAll = 0;  // 0 while they are still being counted; at the end, those that were there.
  int percent = 0;
};

struct ScanRequest {
  std::vector<CString> roots;
  std::set<CString> exceptions;          // Folded paths, left out where the walk meets them.
  int lastPercent = 99;                  // When all is read: the rest is the caller's.
  std::function<void(Entry)> onProgram;  // On the scan's threads, one at a time.
  // A file that is there but could not be read, or a folder that could not be listed. On the
  // scan's threads, one at a time.
  std::function<void(const CString& path)> onUnreadable = [](const CString&) {};
  std::function<void(const CString& folder)> onUnlistable = [](const CString&) {};
  std::function<void(const ScanProgress&)> onProgress;  // On the calling thread.
};

// Finds and hashes the programs under the roots, in memory that does not grow with their number.
// Reparse points are not followed and what cannot be read is skipped, but when not one of the
// roots can be listed that is an error. Answers the last progress, at the request's last percent:
// storing the result is still to do.
ScanProgress ScanForPrograms(const Job& job, const ScanRequest& request);

}  // namespace localdata
