/*
 * Reads back the operation records in the log store and the user id in a shared memory block, and
 * adds accounts straight to the settings store. NewRecords holds just a count taken at
 * construction and reads the store again for each query, so WaitFor can see what another process
 * writes meanwhile.
 */
#include "tests/support/Records.h"

#include "sdk/HostSetting.h"
#include "standins/common/Crypto.h"
#include "standins/hostsetting/SettingsStore.h"
#include "tests/support/Test.h"

void PrintTo(const ActionRecord& record, std::ostream* out) {
  *out << FormatText(L"%s/%s/%s by %s (%d)", record.action, record.result, record.detail,
                     record.account, record.role);
}

std::vector<ActionRecord> NewRecords::List() const {
  std::vector<ActionRecord> records = LogStore().ListActions();
  // The cut is capped at the present size: with 5 to skip and 3 in the store, all 3 go, where an
  // uncapped iterator would pass the end.
  records.erase(records.begin(),
                records.begin() + static_cast<ptrdiff_t>(std::min(m_skipped, records.size())));
  return records;
}

bool NewRecords::WaitFor(const CString& action, const CString& result,
                         const CString& detail) const {
  return WaitUntil([&] {
    return std::ranges::any_of(List(), [&](const ActionRecord& record) {
      return record.action == action && record.result == result && record.detail == detail;
    });
  });
}

DWORD ReadSignedInUser() {
  const UniqueHandle block(OpenFileMappingW(FILE_MAP_READ, FALSE, RudozoSharedInfo::kName));
  const UniqueView view(block ? MapViewOfFile(block.get(), FILE_MAP_READ, 0, 0, 0) : nullptr);
  return view ? static_cast<RudozoSharedInfo*>(view.get())->userId : RudozoSharedInfo::kNobody;
}

DWORD AddAccount(const CString& name, DWORD role) {
  SettingsStore store;
  EXPECT_TRUE(store.AddAccount(name, role, FromUtf8(ToHex(Md5(ToUtf8(GetAdminPassword()))))));
  // Relies on the store listing the newest account last.
  return store.ListAccounts().back().id;
}
