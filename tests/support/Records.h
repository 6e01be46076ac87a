#pragma once

#include <vector>

#include "standins/logdb/LogStore.h"

void PrintTo(const ActionRecord& record, std::ostream* out);

// The operation records that any process has written since the object was made.
class NewRecords {
 public:
  NewRecords() : m_skipped(LogStore().ListActions().size()) {}

  // Oldest first.
  std::vector<ActionRecord> List() const;

  // Dispatches this thread's messages until there is such a record.
  [[nodiscard]] bool WaitFor(const CString& action, const CString& result,
                             const CString& detail) const;

 private:
  size_t m_skipped;
};

// The id in the shared block; RudozoSharedInfo::kNobody also when there is no block.
DWORD ReadSignedInUser();

// Adds an account with sysadmin's password, and returns its id.
DWORD AddAccount(const CString& name, DWORD role);
