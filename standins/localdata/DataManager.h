#pragma once

#include <atomic>
#include <mutex>

#include "platform/window/Boundary.h"
#include "sdk/LocalDataMgr.h"
#include "standins/localdata/Scanner.h"
#include "standins/localdata/Tasks.h"

namespace localdata {

// Owns itself until Uninit; each of its threads keeps it alive for as long as it runs.
class DataManager : public ILocalDataMgr4, public std::enable_shared_from_this<DataManager> {
 public:
  static DataManager* Create();

  // DataManager.cpp: the object and its library.
  void Uninit() override;
  void Stop() override;
  DWORD GetTaskState() override;
  int64_t GetLastScanInfo(wchar_t* text, int size) override;
  int64_t GetScanTime(wchar_t* text, int size) override;
  void SetSearchFields(BOOL fileName, BOOL extension, BOOL fullPath) override;
  int QueryFileCount(const wchar_t* filter) override;
  int GetItemCount(BOOL, int which, const wchar_t* filter) override;
  int EnumItems(ICSFileHandler* handler, int size, int page, const wchar_t* filter, int) override;
  void SetItemMark(const wchar_t*, const char*, const char* key, int mark) override;
  void ResetItemMarks(int mark) override;
  void ResetListState() override;
  BOOL IsHashInWhiteList(const char* sha1) override;
  BOOL SetProcessTrust(const char*, const char*, const char* key, BOOL trusted) override;

  // DataManagerTasks.cpp
  int StartScan(ICSScanHandler* handler, const wchar_t* const* roots, int count, int, int) override;
  int StartScanEx(ICSScanHandler* handler, const wchar_t* const* roots, int count, int,
                  int) override;
  int CancelScan() override;
  int GetScanProgress(int* whiteListFiles, int* filesSeen, int* filesInAll) override;
  int ScanFolderForAppend(ICSScanHandler* handler, const wchar_t* folder, int, int) override;
  int AddWhiteListFile(ICSScanHandler* handler, const wchar_t* const* paths, int count) override;
  int ImportList(ICSScanHandler* handler, const wchar_t* file) override;
  int ExportList(ICSScanHandler* handler, const wchar_t* file, BOOL invert,
                 const wchar_t* filter) override;
  int ApplyList(ICSScanHandler* handler, DWORD flags, const wchar_t* filter) override;

  // DataManagerSubLists.cpp
  int CountImportedItems(int which) override;
  int EnumImportedItems(ICSFileHandler* handler, int size, int page, int) override;
  void SetImportedItemMark(const char*, const char* key, int mark) override;
  void ResetImportedItemMarks(int mark) override;

  ICSFileItem* CreateFileItem(ICSFileItem* original) override;
  int AppendFileItem(ICSFileItem* item) override;
  int CountAppendedItems(int which) override;
  int EnumAppendedItems(ICSFileHandler* handler, int size, int page, int) override;
  void PrepareAppendEnum(BOOL) override;
  void SetAppendedItemMark(const char* key, const char*, int mark) override;

  int AddScanException(const wchar_t* path, BOOL isFolder) override;
  int CheckScanException(const wchar_t* path) override;
  int CountScanExceptions(int which) override;
  int EnumScanExceptions(ICSFileHandler* handler, int size, int page, int) override;
  void StopScanExceptionEnum(BOOL) override;
  void SetScanExceptionMark(const wchar_t* path, int mark) override;
  int DeleteMarkedScanExceptions(BOOL invert) override;

  int AddTrustItem(const wchar_t* path, BOOL isFolder) override;
  int CheckTrustItem(const wchar_t* path) override;
  int CountTrustItems(int which) override;
  int EnumTrustItems(ICSFileHandler* handler, int size, int page, int) override;
  void StopTrustEnum(BOOL) override;
  void SetTrustMark(const wchar_t* path, int mark) override;
  int DeleteMarkedTrustItems(BOOL invert) override;

  BOOL AddSetupTrace(const wchar_t* text, int kind, char* md5, int size) override;
  BOOL DeleteSetupTrace(const char* md5) override;
  int EnumSetupTrace(ICSFileHandler* handler) override;

 private:
  struct MarkedPaths {
    PathList list;
    Lane lane;
    Marks marks = {};
  };

  // Runs the body under m_lock and stops its exceptions.
  template <class Result, class Body>
  Result Locked(Result onFailure, Body&& body) {
    const std::scoped_lock lock(m_lock);
    return CatchAll(onFailure, body);
  }

  template <class Body>
  bool Locked(Body&& body) {
    const std::scoped_lock lock(m_lock);
    return CatchAll(body);
  }

  // These two need m_lock.
  Store& GetStore() { return m_store ? *m_store : m_store.emplace(); }
  Filter MakeFilter(const wchar_t* text) const;

  void StopLanes(unsigned lanes);
  // `read` runs on the delivery's thread, under m_lock.
  int Deliver(Lane lane, ICSFileHandler* handler, Page page, const Marks& marks,
              std::function<Entries()> read);
  int DeliverPending(Lane lane, ICSFileHandler* handler, Page page, const PendingList& list);

  // `work` answers the count for the end, or throws.
  int StartTask(DWORD state, ICSScanHandler* handler, std::function<int(Task&)> work);
  int ScanDisks(Task& task, std::vector<CString> roots);
  int ScanFolder(Task& task, const CString& folder);
  // Under the lock. False for a file that the library or the append list holds already.
  bool AppendUnlisted(Entry entry);
  ScanProgress Scan(Task& task, ScanRequest request);
  int Import(Task& task, const CString& file);

  int AddPath(MarkedPaths& paths, const wchar_t* path, BOOL isFolder);
  int CheckPath(const MarkedPaths& paths, const wchar_t* path);
  int CountPaths(const MarkedPaths& paths, int which);
  int EnumPaths(const MarkedPaths& paths, ICSFileHandler* handler, Page page);
  void MarkPath(MarkedPaths& paths, const wchar_t* path, int mark);
  int DeleteCheckedPaths(const MarkedPaths& paths, BOOL invert);

  std::shared_ptr<DataManager> m_self;
  Jobs m_jobs;
  std::atomic<bool> m_isClosing = false;  // From Uninit on.

  // Guards all below. Never held during a callback or a task's long work: a task opens a store of
  // its own.
  CCriticalSection m_lock;
  std::optional<Store> m_store;
  Filter m_searchFields;
  Marks m_libraryMarks;
  PendingList m_imported;
  PendingList m_appended;
  MarkedPaths m_exceptions = {PathList::ScanExceptions, kExceptionLane};
  MarkedPaths m_trusted = {PathList::Trusted, kTrustLane};
  ScanProgress m_progress;
};

}  // namespace localdata
