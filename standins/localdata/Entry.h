// The entries of the data manager's lists, and the user's marks on them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/window/String.h"

namespace localdata {

struct Entry {
  CString path;
  std::string md5;  // Both hashes are hexadecimal, in lower case.
  std::string sha1;
  std::string key;  // What the entry is known by within its list.
  int64_t time = 0;
  bool isFolder = false;
  bool isAdded = false;  // By the user, and so not a scan's to remove.
  bool isTrusted = false;
  int mark = 1;
};
using Entries = std::vector<Entry>;

// The same content at another path, and other content at the same path, are other entries.
Entry MakeFileEntry(const CString& path, std::string md5, std::string sha1);

// The hash in lower case; empty unless it is that many hexadecimal digits.
constexpr size_t kMd5Digits = 32;
constexpr size_t kSha1Digits = 40;
std::string ParseHash(std::string_view text, size_t digits);

// In upper case, as the file system compares names.
CString FoldCase(const CString& text);

// The same for every way of writing the case and the separators; "C:" for a drive's root.
CString FoldPath(CString path);

// These point into the path. The extension has its dot, or is empty.
const wchar_t* FileNameOf(const CString& path);
const wchar_t* ExtensionOf(const CString& path);

// A mark for every key there could be. Only those that differ from the last reset take room.
class Marks {
 public:
  int Get(const std::string& key) const { return m_common != m_others.contains(key); }
  bool IsChecked(const std::string& key, bool invert) const { return Get(key) != invert; }
  // `which` is a mark, or negative for any.
  bool Has(const std::string& key, int which) const { return which < 0 || Get(key) == which; }
  int Count(std::span<const Entry> entries, int which) const;

  void Set(const std::string& key, int mark);
  void Reset(int mark);

 private:
  bool m_common = true;
  std::unordered_set<std::string> m_others;
};

struct Page {
  int size;
  int number;

  bool IsValid() const { return size > 0 && number >= 0; }
  int64_t First() const { return int64_t{size} * number; }

  template <class Item>
  std::span<const Item> Of(const std::vector<Item>& all) const {
    const auto rest =
        std::span(all).subspan(static_cast<size_t>(std::min<int64_t>(First(), all.size())));
    return rest.first(std::min<size_t>(size, rest.size()));
  }
};

// Files that wait in memory to be applied: the append list, or the imported one.
struct PendingList {
  // False when it is there already.
  bool Add(Entry entry);
  void CopyChecked(bool invert, Entries& out) const;

  Entries entries;
  std::unordered_set<std::string> keys;
  Marks marks;
};

}  // namespace localdata
