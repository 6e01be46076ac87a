// A data source: what stands behind one tab of the alarm view or the log view. UI thread only; a
// fetch takes the source's RowFormat along, never the source.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "logs/LogDatabase.h"
#include "logs/RowFormat.h"
#include "ui/list/CommonList.h"

class CRealLogCtrl;
struct ILocalDataMgr;
struct IMainWindow;

// A source's own combo box, whose choice becomes a parameter of the query.
struct SourceFilter {
  struct Item {
    const wchar_t* text;
    int value;
  };

  const char* parameter;
  std::span<const Item> items;  // The first is the default.
};

// All that tells most sources apart.
struct SourceInfo {
  const wchar_t* title;     // The tab's text, unique within its view.
  const wchar_t* typeName;  // In the names of exported files.
  // Both empty for a source that fills its list itself; the list then does its own paging.
  const char* countFunction;
  const char* dataFunction;
  RowFormat format;
  std::optional<SourceFilter> filter = {};
  const wchar_t* changeEvent = nullptr;  // Set by the services when the records have changed.
};

class CRealLogData {
 public:
  // `info` is a constant.
  CRealLogData(CRealLogCtrl& owner, const SourceInfo& info);
  CRealLogData(const CRealLogData&) = delete;
  CRealLogData& operator=(const CRealLogData&) = delete;
  virtual ~CRealLogData();

  // Once, when the view has its elements.
  virtual void Attach();

  // The source becomes the current tab, with a new list, or stops being it and drops the list.
  // With `reset` its filter goes back to the default.
  virtual void SetupColumns(BOOL show, BOOL reset);

  // The current tab's operations follow whoever is signed in now, also on the rows shown already.
  virtual void ApplyUserRights() {}

  // The source's filter and, in the log view, the period.
  virtual void AddQueryParams(LogQuery& query) const;

  // The rows of the list, and those of an exported workbook.
  virtual const RowFormat& GetRowFormat() const { return m_info.format; }
  virtual ListRow GetExportTitles() const { return GetRowFormat().GetTitles(); }
  virtual std::optional<ListRow> FormatExportRow(TARN::ITarnData& record, int rowNumber) const;

  // Null for a source that is not refreshed by itself.
  HANDLE GetNotifyEvent() const { return m_hChangeEvent.get(); }

  virtual bool SourceQuery6() { return false; }

  // `code` is a ListOperation with its row, or the id of one of the view's buttons or
  // UM_LEAK_LOG_CHANGED without cells. The source may be gone after a message box.
  virtual int OnOperate(int /*code*/, const ListRow& /*cells*/) { return 0; }

  // True when the choice changed the filter.
  virtual bool OnFilterSelect(const CString& text);

  // Asked before each query, when the list has been emptied. False: the source fills it itself.
  virtual bool UsesTarn() { return true; }

  // True when the source has done the export itself.
  virtual bool OnExport() { return false; }

  const wchar_t* GetTitle() const { return m_info.title; }
  const wchar_t* GetTypeName() const { return m_info.typeName; }
  CRealLogCtrl& GetOwner() const { return m_owner; }
  // Null while the source is not the current tab.
  std::shared_ptr<CCommonList> GetList() const { return m_pList; }
  const CSimpleCombox* GetFilterCombo() const { return m_pFilterCombo.get(); }

  LogQuery MakeQuery(const CString& searchText) const;

  // Replace the list's rows, and start the footer over with that many. Nothing without a list.
  void ShowRows(const std::vector<ListRow>& rows);
  void SetTotalCount(int total);

 protected:
  // Both may be null.
  ILocalDataMgr* GetLocalDataMgr() const;
  IMainWindow* GetMainWindow() const;

  int GetFilterValue() const { return m_filterValue; }

  // Replaces the list with an empty one in the present row format.
  void BuildList();

  // Exports the rows that the list holds, on all its pages. The source may be gone afterwards.
  void ExportList() const;

 private:
  void PlacePeriodCombo(bool besideFilter);

  CRealLogCtrl& m_owner;
  const SourceInfo& m_info;
  UniqueHandle m_hChangeEvent;
  std::shared_ptr<CCommonList> m_pList;
  std::unique_ptr<CSimpleCombox> m_pFilterCombo;
  int m_filterValue = 0;
};

// The operation record of a query of the source with that title. Any thread.
void RecordQuery(const wchar_t* title, bool succeeded);
