#include "logs/LogExport.h"

#include "host/log/Records.h"
#include "host/system/Shell.h"
#include "logs/RealLogCtrl.h"
#include "platform/window/Boundary.h"

namespace {

bool IsAlarmSource(const CRealLogData& source) {
  return source.GetOwner().GetKind() == LogViewKind::kAlarms;
}

const wchar_t* GetCaption(const CRealLogData& source) {
  return IsAlarmSource(source) ? kCaptionAlarms : kCaptionLogs;
}

CString MakeFilePath(const CRealLogData& source, CString folder) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // A drive's root comes with a backslash of its own.
  return FormatText(IsAlarmSource(source) ? L"%s\\Alarm%s_%02d%02d%02d%02d%02d%02d.xls"
                                          : L"%s\\Log%s_%02d%02d%02d%02d%02d%02d.xls",
                    folder.TrimRight(L"\\"), source.GetTypeName(), now.wYear, now.wMonth, now.wDay,
                    now.wHour, now.wMinute, now.wSecond);
}

}  // namespace

void CExportBook::WriteRow(int row, const ListRow& cells) {
  const int sheetIndex = row / CWorksheet::kMaxRows;
  for (; m_sheetCount <= sheetIndex; ++m_sheetCount)
    m_workbook.AddSheet();

  CWorksheet& sheet = m_workbook.GetSheet(sheetIndex);
  int column = 0;
  for (const CString& cell : cells)
    sheet.SetText(row % CWorksheet::kMaxRows, column++, cell);
}

ExportWriter MakeQueryWriter(const CRealLogData& source, LogDatabase& database,
                             const LogQuery& query) {
  return [&](CExportBook& book) {
    int number = 0;
    return database.Fetch(query, LogDatabase::kAllPages, [&](TARN::ITarnData& record) {
      if (const auto cells = source.FormatExportRow(record, ++number))
        book.WriteRow(number, *cells);
      return true;
    });
  };
}

void ReportNothingToExport(const CRealLogData& source) {
  ShowUiMessageBox(nullptr, L"没有需要导出的日志！", GetCaption(source), MB_ICONEXCLAMATION);
}

void ExportToWorkbook(const CRealLogData& source, const ExportWriter& write) {
  const Lifetime::Token view = source.GetOwner().GetLifetimeToken();
  const CString folder = BrowseForFolderOwnedByMain(L"选择导出目录");
  if (folder.IsEmpty() || !view.IsAlive() || !source.GetOwner().MayAct(Right::kSignedIn)) return;
  ExportToFolder(source, folder, write);
}

void ExportToFolder(const CRealLogData& source, const CString& folder, const ExportWriter& write) {
  const CString path = MakeFilePath(source, folder);
  // Millions of records may be more than a 32-bit process can hold.
  const bool saved = CatchAll(false, [&] {
    CExportBook book;
    book.WriteRow(0, source.GetExportTitles());
    return write(book) && book.Save(path);
  });

  LogAction(L"日志", ResultText(saved), FormatText(L"%s导出，%s", source.GetTitle(), path));
  if (saved) {
    ShowUiMessageBox(nullptr, FormatText(L"导出成功，路径: %s", path), GetCaption(source), MB_OK);
  } else {
    ShowUiMessageBox(nullptr, L"导出失败！", GetCaption(source), MB_ICONERROR);
  }
}
