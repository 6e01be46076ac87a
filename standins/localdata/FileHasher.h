#pragma once

#include <functional>
#include <optional>

#include "standins/localdata/Entry.h"

namespace localdata {

// Without "." and "..", and with backslashes; empty for an empty path.
CString GetAbsolutePath(const CString& path);

// An absolute path in the form that may be longer than MAX_PATH.
CString GetUnlimitedPath(const CString& path);

// An executable is known by its header, whatever it is called; a script by its extension.
// `head` is the start of the file.
bool IsProgram(const CString& path, std::string_view head);

// Reads a file once for both of its hashes. For one thread; throws when the system's provider
// fails.
class FileHasher {
 public:
  // `betweenBlocks` may throw to give up on a large file.
  explicit FileHasher(std::function<void()> betweenBlocks = [] {});
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;
  ~FileHasher();

  // These take an absolute path, and answer nothing for a file that cannot be read to its end.
  // `isUnreadable` then tells whether it was there but could not be read, rather than missing or
  // no program.
  std::optional<Entry> ReadProgram(const CString& path, bool* isUnreadable = nullptr) {
    return Read(path, true, isUnreadable);
  }
  std::optional<Entry> ReadAnyFile(const CString& path) { return Read(path, false, nullptr); }

 private:
  std::optional<Entry> Read(const CString& path, bool programsOnly, bool* isUnreadable);

  std::function<void()> m_betweenBlocks;
  std::vector<char> m_block;
  ULONG_PTR m_provider = 0;
};

}  // namespace localdata
