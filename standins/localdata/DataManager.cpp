#include "standins/localdata/DataManager.h"

#include <ctime>

#include "standins/common/Standin.h"
#include "standins/localdata/FileItem.h"

namespace localdata {
namespace {

int64_t DescribeTime(int64_t time, wchar_t* text, int size) {
  if (!CopyToBuffer(L"", text, size)) return time;
  if (const tm* local = time ? _localtime64(&time) : nullptr) {
    CopyToBuffer(
        FormatText(L"%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                   local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec),
        text, size);
  }
  return time;
}

}  // namespace

DataManager* DataManager::Create() {
  const auto manager = std::make_shared<DataManager>();
  manager->m_self = manager;
  return manager.get();
}

void DataManager::Uninit() {
  const auto self = std::move(m_self);
  m_isClosing = true;
  // A message that is delivered during the wait might call Uninit again.
  CatchAll([&] { m_jobs.StopAndWait(~0u); });
}

// A page that is being fetched is not what the caller means to stop: it ends by itself, soon, and
// its handler may be waiting for it. Once this returns, nothing started before calls back.
void DataManager::Stop() {
  CatchAll([&, self = weak_from_this().lock()] { m_jobs.StopAndWait(kTaskLane); });
}

void DataManager::StopLanes(unsigned lanes) {
  CatchAll([&] { m_jobs.StopDeliveries(lanes); });
}

DWORD DataManager::GetTaskState() {
  const DWORD state = m_jobs.GetState();
  return state ? state : kTaskIdle;
}

int64_t DataManager::GetLastScanInfo(wchar_t* text, int size) {
  return Locked(int64_t{0},
                [&] { return DescribeTime(GetStore().GetLastScan().ended, text, size); });
}

int64_t DataManager::GetScanTime(wchar_t* text, int size) {
  return Locked(int64_t{0},
                [&] { return DescribeTime(GetStore().GetLastScan().started, text, size); });
}

void DataManager::SetSearchFields(BOOL fileName, BOOL extension, BOOL fullPath) {
  Locked([&] { m_searchFields = {{}, fileName != 0, extension != 0, fullPath != 0}; });
}

Filter DataManager::MakeFilter(const wchar_t* text) const {
  Filter filter = m_searchFields;
  filter.foldedText = FoldCase(text);
  return filter;
}

int DataManager::QueryFileCount(const wchar_t* filter) {
  return Locked(kNoWhiteList, [&] {
    return GetStore().HasWhiteList() ? GetStore().Count(MakeFilter(filter)) : kNoWhiteList;
  });
}

int DataManager::GetItemCount(BOOL, int which, const wchar_t* filter) {
  return Locked(-1, [&] {
    int count = 0;
    GetStore().ForEach(MakeFilter(filter),
                       [&](const Entry& entry) { count += m_libraryMarks.Has(entry.key, which); });
    return count;
  });
}

int DataManager::EnumItems(ICSFileHandler* handler, int size, int page, const wchar_t* text, int) {
  return CatchAll(kTaskRefused, [&] {
    const Filter filter = Locked(Filter(), [&] { return MakeFilter(text); });
    return Deliver(kLibraryLane, handler, {size, page}, m_libraryMarks, [=, this] {
      return GetStore().GetPage(filter, {size, page});
    });
  });
}

int DataManager::Deliver(Lane lane, ICSFileHandler* handler, Page page, const Marks& marks,
                         std::function<Entries()> read) {
  if (!handler || !page.IsValid()) return kTaskRefused;

  const auto deliver = [=, this, &marks, self = shared_from_this()](Job& job) {
    // A page that cannot be read is an empty one: the handler still gets its end.
    Entries entries = Locked(Entries(), read);
    if (!job.IsStopped()) handler->OnEnumBegin();
    int64_t index = page.First();
    for (Entry& entry : entries) {
      Locked([&] { entry.mark = marks.Get(entry.key); });
      FileItem item(std::move(entry));
      if (!job.IsStopped()) handler->OnFileItem(static_cast<int>(++index), &item);
    }
    job.Finish();
    // A stopped delivery ends too, for a handler may wait for its end; not once the caller is
    // going away.
    if (!m_isClosing) handler->OnEnumEnd();
  };
  StopLanes(lane);
  const DWORD state = lane == kLibraryLane ? kTaskShowList : 0;
  return m_jobs.Start(lane, state, deliver) ? kTaskAccepted : kTaskRefused;
}

void DataManager::SetItemMark(const wchar_t*, const char*, const char* key, int mark) {
  if (key) Locked([&] { m_libraryMarks.Set(key, mark); });
}

void DataManager::ResetItemMarks(int mark) {
  Locked([&] { m_libraryMarks.Reset(mark); });
}

void DataManager::ResetListState() {
  StopLanes(kLibraryLane | kAppendLane);
  Locked([&] {
    m_libraryMarks.Reset(1);
    m_imported = {};
    m_appended = {};
  });
}

BOOL DataManager::IsHashInWhiteList(const char* sha1) {
  return sha1 && Locked(false, [&] { return GetStore().HasSha1(ParseHash(sha1, kSha1Digits)); });
}

BOOL DataManager::SetProcessTrust(const char*, const char*, const char* key, BOOL trusted) {
  return key && Locked(false, [&] { return GetStore().SetTrusted(key, trusted); });
}

}  // namespace localdata
