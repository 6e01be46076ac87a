#include "tests/support/Libraries.h"

#include <ctime>

#include "standins/common/Crypto.h"
#include "standins/localdata/Store.h"

void FillLibrary(int files) {
  localdata::Store store;
  // A scan alone would keep what was appended or imported.
  Database(L"whitelist.db", "DELETE FROM library");
  for (int i = 0; i < files; ++i) {
    const CString path = FormatText(L"C:\\Program Files\\工控软件\\%03d\\%06d.exe", i / 1000, i);
    const std::string hash = ToHex(Sha256().Update(ToUtf8(path)).Finish());
    store.Stage(localdata::MakeFileEntry(path, hash.substr(0, localdata::kMd5Digits),
                                         hash.substr(0, localdata::kSha1Digits)));
  }
  Transaction change = store.BeginChange();
  store.ReplaceScanned(_time64(nullptr), [](int64_t, int64_t) {});
  change.Commit();
}

std::set<CString> ReadLibrary() {
  std::set<CString> paths;
  localdata::Store().ForEach({}, [&](const localdata::Entry& entry) { paths.insert(entry.path); });
  return paths;
}
