// LocalDataMgr.dll, the local data manager: the white list (the "library"), its sub-lists and the
// scans that fill it. Operations may be called on any thread.
//
// Tasks. Scans, import, export, apply and AddWhiteListFile run on the library's threads, one at a
// time; page deliveries run beside them, one for each list. Callbacks come on those threads, in
// order, with no lock held, so a handler may wait for the UI thread and that may call back in.
// Work that was accepted ends with exactly one OnScanEnd or OnEnumEnd, unless it is stopped; its
// state bit is clear by then. Work that was refused calls nothing back.
//
// Stopping. A task that was stopped begins no further callback, not even its end (but see Stop). A
// delivery that was stopped begins no further item, but still ends, unless Uninit stopped it. A
// callback may be under way, though, and waiting for the thread that stops it, so no wait for it is
// endless:
//  - Stop and Uninit wait for a few seconds at most, answering sent messages. Afterwards a handler
//    may be destroyed, provided that it does not touch its object once a send has returned. To be
//    spared the wait, shut the UI thread's dispatcher down first.
//  - An operation that only "stops a delivery" waits for a moment, and its handler has to live on.
// Either way, what the handler has already sent or posted may still be in the UI thread's queue:
// end the lifetime that it was sent with after stopping.
//
// Marks. Every entry of a list has a mark, 0 or 1, that is 1 at first and is not stored. The
// dialog keeps an invert flag, and an entry is "checked" when mark XOR invert is 1. `which` counts
// the entries with that mark, or all for kAllItems.
//
// Pages count from 0. A filter that is null or empty matches all; see SetSearchFields.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/Sdk.h"

// GetTaskState: kTaskIdle alone, or any of the others.
constexpr DWORD kTaskIdle = 0x1;
constexpr DWORD kTaskWhiteListScan = 0x2;
constexpr DWORD kTaskFolderScan = 0x10;  // ScanFolderForAppend, together with kTaskAppend.
constexpr DWORD kTaskVirusScan = 0x20;
constexpr DWORD kTaskExport = 0x100;
constexpr DWORD kTaskImport = 0x200;
constexpr DWORD kTaskApply = 0x400;
constexpr DWORD kTaskShowList = 0x1000;  // A page of the library or of the imported list.
constexpr DWORD kTaskAppend = 0x2000;

// What the operations that start work answer.
constexpr int kTaskAccepted = 0;
constexpr int kTaskRefused = -1;
constexpr int kImportFileMissing = -2;
constexpr int kImportRunning = -3;

// OnScanEnd's errors are the C library's numbers; these have a meaning of their own.
constexpr int kTaskErrorIo = 5;
constexpr int kTaskErrorAccessDenied = 13;
constexpr int kTaskErrorBadFormat = 22;
constexpr int kTaskErrorDiskFull = 28;

constexpr int kNoWhiteList = -1;  // QueryFileCount
constexpr int kAllItems = -1;     // `which`

// ApplyList's flags.
constexpr DWORD kApplyLibrary = 0x1;   // Remove the unchecked entries that match the filter.
constexpr DWORD kApplyAppended = 0x2;  // Add the checked entries of the append list.
constexpr DWORD kApplyImported = 0x4;  // Add the checked entries of the imported list.
constexpr DWORD kApplyAppendedInverted = 0x70000000;  // The append list's invert flag.
constexpr DWORD kApplyInverted = 0x80000000;          // That of the library or imported list.

// CheckScanException and CheckTrustItem.
constexpr int kPathNotListed = 0;
constexpr int kPathInListedFolder = 1;
constexpr int kPathListed = 2;

// AddSetupTrace's kinds.
constexpr int kTraceByPath = 0;
constexpr int kTraceByMd5 = 1;

// An entry of any list. Its texts are never null and live as long as it does.
struct ICSFileItem {
  // Only for an item from CreateFileItem; pass 1.
  virtual void Destroy(int release) = 0;
  SDK_UNUSED_SLOTS(1, 1)
  // FALSE for a file that cannot be read or is neither an executable nor a script.
  virtual BOOL LoadFromFile(const wchar_t* path, int reserved) = 0;
  SDK_UNUSED_SLOTS(3, 1)
  virtual BOOL IsFolder() = 0;
  virtual int GetMark() = 0;
  SDK_UNUSED_SLOTS(6, 1)
  virtual const wchar_t* GetFileName() = 0;   // "setup.exe"
  virtual const wchar_t* GetExtension() = 0;  // ".exe"
  virtual const wchar_t* GetFullPath() = 0;
  SDK_UNUSED_SLOTS(10, 4)
  // ASCII. Key 1 is the file's MD5 in lower case; key 2 tells the entry from its copies elsewhere.
  virtual const char* GetKey1() = 0;
  virtual const char* GetKey2() = 0;
  // When a trace entry was added, in seconds since 1970.
  virtual int64_t GetTime() = 0;
};

// Reached by dynamic_cast.
struct ICSFileItem3 : ICSFileItem {
  // The entry was appended or imported, not found by a scan.
  static constexpr DWORD kFlagMarked = 0x1;

  virtual BOOL IsProcessTrusted() = 0;
  virtual DWORD GetFlags() = 0;
};

struct FileItemDestroyer {
  void operator()(ICSFileItem* item) const { item->Destroy(1); }
};
using UniqueFileItem = std::unique_ptr<ICSFileItem, FileItemDestroyer>;

// For CreateFileItem: no item to copy.
inline ICSFileItem* const kNewFileItem = reinterpret_cast<ICSFileItem*>(1);

struct ICSScanHandler {
  virtual ~ICSScanHandler() = default;
  // `count` files so far, `percent` from 0 to 100. The answer is not used.
  virtual int OnScanProgress(int reserved, int count, int percent) = 0;
  virtual void OnScanStart() {}
  virtual void OnScanSlot3() {}
  // Error 0 and the number of files, or an error and -1. A task that failed has changed nothing.
  virtual void OnScanEnd(int error, int count) = 0;
};

struct ICSFileHandler {
  virtual ~ICSFileHandler() = default;
  // `index` is the entry's place in the whole list, from 1. The item is valid during the call
  // only. The answer is not used.
  virtual int OnFileItem(int index, ICSFileItem* item) = 0;
  virtual void OnEnumBegin() {}
  virtual void OnEnumEnd() = 0;
};

// Arguments are copied; handlers are borrowed until their work has ended, or until Stop. Asking
// for a page stops the delivery of the same list's previous page. The library and the imported
// list count as one list for that.
struct ILocalDataMgr {
  SDK_UNUSED_SLOTS(0, 1)
  // Stops everything and ends the object. The library may be freed afterwards.
  virtual void Uninit() = 0;
  // Puts the folder's executables and scripts on the append list, all at the end. Scan exceptions
  // below the folder are left out. The end's count is the number found.
  virtual int ScanFolderForAppend(ICSScanHandler* handler, const wchar_t* folder, int, int) = 0;
  // Replaces what earlier scans found with what is under the roots ("C:", or any folder), all at
  // the end. Entries that were appended or imported stay.
  virtual int StartScan(ICSScanHandler* handler, const wchar_t* const* roots, int rootCount, int,
                        int) = 0;
  // Stops the running task, whoever started it, and waits for it and for every delivery on its way,
  // which ends as usual. A stopped task has either changed nothing, or does all of its work and
  // reports its end before this returns.
  virtual void Stop() = 0;
  // When the last scan ended, in seconds since 1970, or 0. `text` may be null; it gets the local
  // time, or nothing.
  virtual int64_t GetLastScanInfo(wchar_t* text, int size) = 0;
  // kNoWhiteList before the first scan or addition.
  virtual int QueryFileCount(const wchar_t* filter) = 0;
  virtual int CountAppendedItems(int which) = 0;
  virtual int CountImportedItems(int which) = 0;
  virtual int CountScanExceptions(int which) = 0;
  // The library's entries that match the filter and have that mark. `forExport` changes nothing.
  virtual int GetItemCount(BOOL forExport, int which, const wchar_t* filter) = 0;
  virtual int EnumItems(ICSFileHandler* handler, int pageSize, int page, const wchar_t* filter,
                        int) = 0;
  virtual int EnumAppendedItems(ICSFileHandler* handler, int pageSize, int page, int) = 0;
  virtual int EnumImportedItems(ICSFileHandler* handler, int pageSize, int page, int) = 0;
  virtual int EnumScanExceptions(ICSFileHandler* handler, int pageSize, int page, int) = 0;
  // Stops the delivery; pass 1.
  virtual void StopScanExceptionEnum(BOOL stop) = 0;
  SDK_UNUSED_SLOTS(16, 1)
  // Copies a loaded item to the end of the append list, with mark 1. 0 when appended; not when it
  // is there already.
  virtual int AppendFileItem(ICSFileItem* item) = 0;
  SDK_UNUSED_SLOTS(18, 3)
  // 1 when added, at the end and with mark 1; 0 when listed already or not stored.
  virtual int AddScanException(const wchar_t* path, BOOL isFolder) = 0;
  SDK_UNUSED_SLOTS(22, 2)
  // A null path gives every entry the mark.
  virtual void SetScanExceptionMark(const wchar_t* path, int mark) = 0;
  // Deletes the checked entries. Answers how many, or -1 when none could be.
  virtual int DeleteMarkedScanExceptions(BOOL invert) = 0;
  // A copy of the item, or an empty one for kNewFileItem. The caller owns it; null without memory.
  virtual ICSFileItem* CreateFileItem(ICSFileItem* original) = 0;
  // Stops the delivery of the append list; pass 1.
  virtual void PrepareAppendEnum(BOOL stop) = 0;
  // 0 when StartScan's scan is cancelled: it stores nothing and does not report its end. Call Stop
  // next. Refused when none runs, or once it is storing its result: its end then comes as usual.
  virtual int CancelScan() = 0;
  // The percent of the running or last scan. Each pointer may be null.
  virtual int GetScanProgress(int* whiteListFiles, int* filesSeen, int* filesInAll) = 0;
  // Writes the checked entries that match the filter. The file appears whole or not at all.
  virtual int ExportList(ICSScanHandler* handler, const wchar_t* file, BOOL invert,
                         const wchar_t* filter) = 0;
  SDK_UNUSED_SLOTS(31, 1)
  // Empties the imported list and fills it from an exported file; the library is not changed.
  // A malformed file leaves it empty.
  virtual int ImportList(ICSScanHandler* handler, const wchar_t* file) = 0;
  SDK_UNUSED_SLOTS(33, 1)
  // Changes the library as the flags say, by the marks of this moment, in one transaction. The
  // end's count is the number of entries added and removed.
  virtual int ApplyList(ICSScanHandler* handler, DWORD flags, const wchar_t* filter) = 0;
  SDK_UNUSED_SLOTS(35, 1)
  virtual void SetImportedItemMark(const char* key1, const char* key2, int mark) = 0;
  virtual void SetItemMark(const wchar_t* path, const char* key1, const char* key2, int mark) = 0;
  // Note the keys' order. Null keys give every entry the mark.
  virtual void SetAppendedItemMark(const char* key2, const char* key1, int mark) = 0;
  // Stops the deliveries of the library, the imported list and the append list, empties the last
  // two and sets the library's marks to 1. A running task goes on.
  virtual void ResetListState() = 0;
  virtual DWORD GetTaskState() = 0;
  // Adds the executables and scripts among the files to the library. The end's count is how many
  // of them are listed now. A handler gets its end in every case: a refusal calls it before
  // returning. Without a handler the work is done during the call, and 0 means all are listed.
  virtual int AddWhiteListFile(ICSScanHandler* handler, const wchar_t* const* paths, int count) = 0;
  SDK_UNUSED_SLOTS(42, 1)
  virtual int CheckScanException(const wchar_t* path) = 0;
  // Hexadecimal, in either case.
  virtual BOOL IsHashInWhiteList(const char* sha1) = 0;
  // These give every entry the mark.
  virtual void ResetItemMarks(int mark) = 0;
  virtual void ResetImportedItemMarks(int mark) = 0;
  SDK_UNUSED_SLOTS(47, 1)
  // The trust list: each like its twin of the scan exceptions.
  virtual int AddTrustItem(const wchar_t* path, BOOL isFolder) = 0;
  virtual int DeleteMarkedTrustItems(BOOL invert) = 0;
  virtual void SetTrustMark(const wchar_t* path, int mark) = 0;
  virtual int CheckTrustItem(const wchar_t* path) = 0;
  virtual int CountTrustItems(int which) = 0;
  virtual int EnumTrustItems(ICSFileHandler* handler, int pageSize, int page, int) = 0;
  virtual void StopTrustEnum(BOOL stop) = 0;
};

// These three are reached by dynamic_cast; an older library has none.
struct ILocalDataMgr2 : ILocalDataMgr {
  // When the last scan that ended had started, in seconds since 1970, or 0.
  virtual int64_t GetScanTime(wchar_t* text, int size) = 0;
  // StartScan for the console's task of that id, or for the user with 0.
  virtual int StartScanEx(ICSScanHandler* handler, const wchar_t* const* roots, int rootCount,
                          int taskId, int) = 0;
};

struct ILocalDataMgr3 : ILocalDataMgr2 {
  SDK_UNUSED_SLOTS(57, 2)
  // `text` is a file's path or an MD5; `md5` may be null. FALSE when that MD5 is listed already.
  virtual BOOL AddSetupTrace(const wchar_t* text, int kind, char* md5, int size) = 0;
  // In either case; null deletes all. FALSE when the list could not be changed.
  virtual BOOL DeleteSetupTrace(const char* md5) = 0;
  // Delivers the whole list, oldest first, on the calling thread and before it returns.
  virtual int EnumSetupTrace(ICSFileHandler* handler) = 0;
};

struct ILocalDataMgr4 : ILocalDataMgr3 {
  // Where a filter is looked for, as plain text in any case. All three at first.
  virtual void SetSearchFields(BOOL fileName, BOOL extension, BOOL fullPath) = 0;
  // Stored at once; FALSE when it was not.
  virtual BOOL SetProcessTrust(const char* utf8Path, const char* key1, const char* key2,
                               BOOL trusted) = 0;
};

// Export "CreateLocalDataMgr". Null on failure; the object lives until its Uninit.
using CreateLocalDataMgrFn = ILocalDataMgr*();
