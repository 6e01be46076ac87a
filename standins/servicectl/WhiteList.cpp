#include <shlwapi.h>

#include "standins/localdata/DataManager.h"
#include "standins/localdata/Waiting.h"
#include "standins/servicectl/Command.h"

namespace {

using namespace localdata;

void Scan(const Arguments& folders) {
  const std::vector<const wchar_t*> roots(folders.begin(), folders.end());
  const UniqueDataMgr manager(DataManager::Create());
  const TaskResult result = RunTask([&](ICSScanHandler* handler) {
    return manager->StartScan(handler, roots.data(), static_cast<int>(roots.size()), 1, 0);
  });
  Require(result.error == 0, FormatText(L"the scan failed with error %d", result.error));
  PrintLine(FormatText(L"%d", result.count));
}

void Show(const Arguments&) {
  Store().ForEach({}, [](const Entry& entry) {
    PrintLine(FromUtf8(entry.md5 + '\t' + entry.sha1 + '\t') + entry.path);
  });
}

void Except(const Arguments& paths) {
  const UniqueDataMgr manager(DataManager::Create());
  for (const CString& path : paths) {
    Require(manager->AddScanException(path, PathIsDirectoryW(path)), L"not added: " + path);
  }
}

const Command kExcept(L"whitelist except", L"PATH...", L"Leaves files or folders out of all scans.",
                      Except);
const Command kScan(
    L"whitelist scan", L"FOLDER...",
    L"Makes the white list from these folders instead of all disks; prints the files found.", Scan);
const Command kShow(L"whitelist show", L"", L"Prints the white list: MD5, SHA-1 and path.", Show);

}  // namespace
