/*
 * Wraps an Entry in the ICSFileItem3 interface and answers from the copy it owns. Returned strings
 * point into that entry, so they last until LoadFromFile replaces it or Destroy deletes the item.
 */
#pragma once

#include "platform/window/Boundary.h"
#include "sdk/LocalDataMgr.h"
#include "standins/localdata/FileHasher.h"

namespace localdata {

// An entry as the interface sees it.
class FileItem final : public ICSFileItem3 {
 public:
  explicit FileItem(Entry entry = {}) : m_entry(std::move(entry)) {}
  // The cast is unchecked: the item must be a FileItem.
  static const Entry& EntryOf(ICSFileItem* item) { return static_cast<FileItem*>(item)->m_entry; }

  // The item must come from new.
  void Destroy(int) override { delete this; }
  BOOL IsFolder() override { return m_entry.isFolder; }
  int GetMark() override { return m_entry.mark; }
  const wchar_t* GetFileName() override { return FileNameOf(m_entry.path); }
  const wchar_t* GetExtension() override { return ExtensionOf(m_entry.path); }
  const wchar_t* GetFullPath() override { return m_entry.path; }
  const char* GetKey1() override { return m_entry.md5.c_str(); }
  const char* GetKey2() override { return m_entry.key.c_str(); }
  int64_t GetTime() override { return m_entry.time; }
  BOOL IsProcessTrusted() override { return m_entry.isTrusted; }
  DWORD GetFlags() override { return m_entry.isAdded ? kFlagMarked : 0; }

  BOOL LoadFromFile(const wchar_t* path, int) override {
    return CatchAll(false, [&] {
      // A missing file or one that is no program replaces the old entry with an empty one, whose
      // empty key means failure.
      m_entry = FileHasher().ReadProgram(GetAbsolutePath(path)).value_or(Entry());
      return !m_entry.key.empty();
    });
  }

 private:
  Entry m_entry;
};

}  // namespace localdata
