#include "standins/localdata/DataManager.h"
#include "standins/localdata/FileItem.h"

namespace localdata {
namespace {

Entries CopyPage(const Entries& all, Page page) {
  const auto entries = page.Of(all);
  return {entries.begin(), entries.end()};
}

}  // namespace

// The imported list and the append list.

int DataManager::DeliverPending(Lane lane, ICSFileHandler* handler, Page page,
                                const PendingList& list) {
  return CatchAll(kTaskRefused, [&] {
    return Deliver(lane, handler, page, list.marks,
                   [&list, page] { return CopyPage(list.entries, page); });
  });
}

int DataManager::CountImportedItems(int which) {
  return Locked(0, [&] { return m_imported.marks.Count(m_imported.entries, which); });
}

int DataManager::EnumImportedItems(ICSFileHandler* handler, int size, int page, int) {
  return DeliverPending(kLibraryLane, handler, {size, page}, m_imported);
}

void DataManager::SetImportedItemMark(const char*, const char* key, int mark) {
  if (key) Locked([&] { m_imported.marks.Set(key, mark); });
}

void DataManager::ResetImportedItemMarks(int mark) {
  Locked([&] { m_imported.marks.Reset(mark); });
}

ICSFileItem* DataManager::CreateFileItem(ICSFileItem* original) {
  const bool isNew = !original || original == kNewFileItem;
  return CatchAll<ICSFileItem*>(
      nullptr, [&] { return new FileItem(isNew ? Entry() : FileItem::EntryOf(original)); });
}

int DataManager::AppendFileItem(ICSFileItem* item) {
  const bool isLoaded = item && !FileItem::EntryOf(item).sha1.empty();
  return isLoaded && Locked(false, [&] { return AppendUnlisted(FileItem::EntryOf(item)); }) ? 0
                                                                                            : -1;
}

// What the library holds already would only seem to be waiting to join it.
bool DataManager::AppendUnlisted(Entry entry) {
  return !GetStore().HasKey(entry.key) && m_appended.Add(std::move(entry));
}

int DataManager::CountAppendedItems(int which) {
  return Locked(0, [&] { return m_appended.marks.Count(m_appended.entries, which); });
}

int DataManager::EnumAppendedItems(ICSFileHandler* handler, int size, int page, int) {
  return DeliverPending(kAppendLane, handler, {size, page}, m_appended);
}

void DataManager::PrepareAppendEnum(BOOL) {
  StopLanes(kAppendLane);
}

void DataManager::SetAppendedItemMark(const char* key, const char*, int mark) {
  Locked([&] { key ? m_appended.marks.Set(key, mark) : m_appended.marks.Reset(mark); });
}

// The scan exceptions and the trust list.

int DataManager::AddPath(MarkedPaths& paths, const wchar_t* path, BOOL isFolder) {
  return Locked(false, [&] {
    const std::string key = GetPathKey(path);
    if (key.empty() || !GetStore().AddPath(paths.list, path, isFolder)) return false;
    paths.marks.Set(key, 1);
    return true;
  });
}

int DataManager::CheckPath(const MarkedPaths& paths, const wchar_t* path) {
  return Locked(kPathNotListed, [&] {
    const std::string key = GetPathKey(path);
    int result = kPathNotListed;
    for (const Entry& entry : GetStore().GetPaths(paths.list)) {
      if (entry.key == key) return kPathListed;
      if (entry.isFolder && key.starts_with(entry.key + '\\')) result = kPathInListedFolder;
    }
    return result;
  });
}

int DataManager::CountPaths(const MarkedPaths& paths, int which) {
  return Locked(0, [&] { return paths.marks.Count(GetStore().GetPaths(paths.list), which); });
}

int DataManager::EnumPaths(const MarkedPaths& paths, ICSFileHandler* handler, Page page) {
  return CatchAll(kTaskRefused, [&] {
    return Deliver(paths.lane, handler, page, paths.marks, [this, list = paths.list, page] {
      return CopyPage(GetStore().GetPaths(list), page);
    });
  });
}

void DataManager::MarkPath(MarkedPaths& paths, const wchar_t* path, int mark) {
  Locked([&] { path ? paths.marks.Set(GetPathKey(path), mark) : paths.marks.Reset(mark); });
}

int DataManager::DeleteCheckedPaths(const MarkedPaths& paths, BOOL invert) {
  return Locked(-1, [&] {
    return GetStore().RemovePathsIf(
        paths.list, [&](const Entry& entry) { return paths.marks.IsChecked(entry.key, invert); });
  });
}

int DataManager::AddScanException(const wchar_t* path, BOOL isFolder) {
  return AddPath(m_exceptions, path, isFolder);
}

int DataManager::CheckScanException(const wchar_t* path) {
  return CheckPath(m_exceptions, path);
}

int DataManager::CountScanExceptions(int which) {
  return CountPaths(m_exceptions, which);
}

int DataManager::EnumScanExceptions(ICSFileHandler* handler, int size, int page, int) {
  return EnumPaths(m_exceptions, handler, {size, page});
}

void DataManager::StopScanExceptionEnum(BOOL) {
  StopLanes(m_exceptions.lane);
}

void DataManager::SetScanExceptionMark(const wchar_t* path, int mark) {
  MarkPath(m_exceptions, path, mark);
}

int DataManager::DeleteMarkedScanExceptions(BOOL invert) {
  return DeleteCheckedPaths(m_exceptions, invert);
}

int DataManager::AddTrustItem(const wchar_t* path, BOOL isFolder) {
  return AddPath(m_trusted, path, isFolder);
}

int DataManager::CheckTrustItem(const wchar_t* path) {
  return CheckPath(m_trusted, path);
}

int DataManager::CountTrustItems(int which) {
  return CountPaths(m_trusted, which);
}

int DataManager::EnumTrustItems(ICSFileHandler* handler, int size, int page, int) {
  return EnumPaths(m_trusted, handler, {size, page});
}

void DataManager::StopTrustEnum(BOOL) {
  StopLanes(m_trusted.lane);
}

void DataManager::SetTrustMark(const wchar_t* path, int mark) {
  MarkPath(m_trusted, path, mark);
}

int DataManager::DeleteMarkedTrustItems(BOOL invert) {
  return DeleteCheckedPaths(m_trusted, invert);
}

// The installation trace.

BOOL DataManager::AddSetupTrace(const wchar_t* text, int kind, char* md5, int size) {
  if (md5 && size <= static_cast<int>(kMd5Digits)) return FALSE;
  return CatchAll(false, [&] {
    Entry trace;
    if (kind == kTraceByPath) {
      trace = FileHasher().ReadAnyFile(GetAbsolutePath(text)).value_or(Entry());
    } else if (kind == kTraceByMd5) {
      trace.md5 = ParseHash(ToUtf8(text), kMd5Digits);
    }
    const std::scoped_lock lock(m_lock);
    if (trace.md5.empty() || !GetStore().AddTrace(trace.md5, trace.path)) return false;
    if (md5) lstrcpynA(md5, trace.md5.c_str(), size);
    return true;
  });
}

BOOL DataManager::DeleteSetupTrace(const char* md5) {
  return Locked([&] {
    md5 ? GetStore().RemoveTrace(ParseHash(md5, kMd5Digits)) : GetStore().RemoveAllTraces();
  });
}

int DataManager::EnumSetupTrace(ICSFileHandler* handler) {
  Entries traces;
  if (!handler || !Locked([&] { traces = GetStore().GetTraces(); })) return kTaskRefused;

  handler->OnEnumBegin();
  int index = 0;
  for (Entry& trace : traces) {
    FileItem item(std::move(trace));
    handler->OnFileItem(++index, &item);
  }
  handler->OnEnumEnd();
  return kTaskAccepted;
}

}  // namespace localdata
