// What the data manager keeps on the disk. Failures are thrown.
#pragma once

#include <functional>
#include <optional>

#include "standins/common/Database.h"
#include "standins/localdata/Entry.h"

namespace localdata {

struct Filter {
  bool Matches(const CString& path) const;
  bool operator==(const Filter&) const = default;

  CString foldedText;  // Empty matches all.
  bool inFileName = true;
  bool inExtension = true;
  bool inFullPath = true;
};

struct ScanTimes {
  int64_t started = 0;
  int64_t ended = 0;
};

enum class PathList { ScanExceptions, Trusted };

// One connection, for one thread at a time. The library's entries are numbered from 1 without a
// gap, so its size and any page of it are found without walking through it.
class Store {
 public:
  Store();

  bool HasWhiteList();
  ScanTimes GetLastScan();
  int Count(const Filter& filter);
  Entries GetPage(const Filter& filter, Page page);
  void ForEach(const Filter& filter, const std::function<void(const Entry&)>& visit);
  bool HasSha1(const std::string& sha1);
  bool HasKey(const std::string& key);
  bool SetTrusted(const std::string& key, bool trusted);

  // Keep a scan's findings aside, on the disk but private to this connection: a program, a file
  // that exists but could not be read this time, or a folder that could not be listed.
  void Stage(const Entry& entry);
  void StageUnreadable(const CString& path);
  void StageUnlistable(const CString& folder);

  // The three changes below belong inside this.
  Transaction BeginChange();
  // What was staged takes the place of what earlier scans found; a file that could not be read
  // keeps its earlier entry, and so does every file in a folder that could not be listed. `onStep`
  // (done, total) is called often, also inside the engine's longer steps, and may throw to give up.
  void ReplaceScanned(int64_t started, const std::function<void(int64_t, int64_t)>& onStep);
  // False when the entry is listed already; it then counts as the user's from now on.
  bool Add(const Entry& entry);
  // Answers how many entries it removed.
  int RemoveIf(const Filter& filter, const std::function<bool(const Entry&)>& condition);

  // In the order in which they were added. An entry's key is its folded path.
  Entries GetPaths(PathList list);
  bool AddPath(PathList list, const CString& path, bool isFolder);
  int RemovePathsIf(PathList list, const std::function<bool(const Entry&)>& condition);

  Entries GetTraces();
  bool AddTrace(const std::string& md5, const CString& path);
  void RemoveTrace(const std::string& md5);
  void RemoveAllTraces();

 private:
  struct Search {
    Filter filter;
    int64_t dataVersion = 0;
    std::vector<int> positions;
  };

  int64_t QueryNumber(std::string_view sql);
  void BeginStaging();
  const std::vector<int>& Find(const Filter& filter);

  Database m_database;
  std::optional<Statement> m_stage;  // Set while staging has a transaction open.
  std::optional<Statement> m_stageUnreadable;
  std::optional<Statement> m_stageUnlistable;
  int64_t m_staged = 0;
  std::optional<Statement> m_add;
  std::optional<Search> m_lastSearch;  // Turning its pages need not search again.
};

std::string GetPathKey(const CString& path);

}  // namespace localdata
