/*
 * Brings paths and hashes into one written form, derives the key of a file's entry, and keeps
 * marks by that key. Marks and pending lists compare keys alone, so an entry needs its key before
 * it is added or marked.
 */
#include "standins/localdata/Entry.h"

#include <algorithm>

#include "standins/common/Crypto.h"

namespace localdata {

Entry MakeFileEntry(const CString& path, std::string md5, std::string sha1) {
  constexpr size_t kKeyBytes = 16;
  Entry entry;
  // The 16 bytes kept become 32 hexadecimal digits. Folding the path first gives "c:/a.exe" and
  // "C:\A.EXE" with the same content one key.
  entry.key =
      ToHex(Sha256().Update(sha1).Update(ToUtf8(FoldPath(path))).Finish().substr(0, kKeyBytes));
  entry.path = path;
  entry.md5 = std::move(md5);
  entry.sha1 = std::move(sha1);
  return entry;
}

std::string ParseHash(std::string_view text, size_t digits) {
  if (text.size() != digits || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos) {
    return {};
  }
  std::string hash(text);
  for (char& digit : hash) {
    if (digit >= 'A' && digit <= 'F') digit += 'a' - 'A';
  }
  return hash;
}

CString FoldCase(const CString& text) {
  std::wstring folded(text.View());
  CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  return CString(folded);
}

CString FoldPath(CString path) {
  path.Replace(L"/", L"\\");
  return FoldCase(path.TrimRight(L"\\"));
}

const wchar_t* FileNameOf(const CString& path) {
  // Without a backslash ReverseFind gives -1, and the name is the whole path.
  return path.GetString() + (path.ReverseFind(L'\\') + 1);
}

const wchar_t* ExtensionOf(const CString& path) {
  const wchar_t* dot = wcsrchr(FileNameOf(path), L'.');
  return dot ? dot : L"";
}

int Marks::Count(std::span<const Entry> entries, int which) const {
  return static_cast<int>(
      std::ranges::count_if(entries, [&](const Entry& entry) { return Has(entry.key, which); }));
}

void Marks::Set(const std::string& key, int mark) {
  // m_others holds the keys whose mark differs from the common one. After Reset(0), setting a key
  // to 1 inserts it and setting it back to 0 erases it.
  if ((mark != 0) == m_common) {
    m_others.erase(key);
  } else {
    m_others.insert(key);
  }
}

void Marks::Reset(int mark) {
  m_common = mark != 0;
  m_others.clear();
}

bool PendingList::Add(Entry entry) {
  // A duplicate leaves the first entry and its mark as they are.
  if (!keys.insert(entry.key).second) return false;
  marks.Set(entry.key, 1);
  entries.push_back(std::move(entry));
  return true;
}

void PendingList::CopyChecked(bool invert, Entries& out) const {
  std::ranges::copy_if(entries, std::back_inserter(out),
                       [&](const Entry& entry) { return marks.IsChecked(entry.key, invert); });
}

}  // namespace localdata
