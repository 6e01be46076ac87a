// What the library manager asks of the data manager for an import, an export or an apply, and what
// it makes of the answers.
#pragma once

#include "platform/window/String.h"
#include "whitelist/library/CheckMarks.h"

enum class LibraryTask { kNone, kImport, kExport, kApply };

// Why the user has to wait in that task state; null when there is no need to.
const wchar_t* GetBusyText(DWORD taskState);

// For an answer of ImportList other than kTaskAccepted.
const wchar_t* GetImportRefusalText(int answer);

CString GetExportPath(const CString& folder, const SYSTEMTIME& time);

// `shown` belongs to the imported list or to the library, whichever is on the screen.
DWORD GetApplyFlags(bool importedIsShown, CheckMarks shown, CheckMarks appended);

struct TaskOutcome {
  bool succeeded;
  CString message;  // For the user.
  CString record;   // For the operation record.
};

// From the arguments of OnScanEnd.
TaskOutcome DescribeOutcome(LibraryTask task, int error, int count);
