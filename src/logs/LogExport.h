// Exporting a source's records to a workbook. UI thread.
#pragma once

#include <functional>

#include "platform/workbook/Workbook.h"
#include "ui/list/ListTypes.h"

class CRealLogData;
class LogDatabase;
struct LogQuery;

// A table of any length: the rows that one sheet cannot hold go on at the top of the next.
class CExportBook {
 public:
  // Row 0 is the header.
  void WriteRow(int row, const ListRow& cells);
  [[nodiscard]] bool Save(const wchar_t* path) const { return m_workbook.Save(path); }

 private:
  CWorkbook m_workbook;
  int m_sheetCount = 1;
};

// Writes the records, from row 1 on. False when it could not get all of them.
using ExportWriter = std::function<bool(CExportBook& book)>;

// The writer of everything that the query finds. It borrows its arguments.
ExportWriter MakeQueryWriter(const CRealLogData& source, LogDatabase& database,
                             const LogQuery& query);

// These two show windows: the source and its view may be gone when they return. The export asks for
// a folder and goes on in ExportToFolder, unless the view has gone or was locked meanwhile.
void ReportNothingToExport(const CRealLogData& source);
void ExportToWorkbook(const CRealLogData& source, const ExportWriter& write);

// Writes the file and the operation record, and tells the user.
void ExportToFolder(const CRealLogData& source, const CString& folder, const ExportWriter& write);
