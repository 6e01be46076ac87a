// The list behind every table of the product: a header, a body of rows and an optional footer.
// UI thread only.
//
// An owner sets the fields that it needs, then calls Create, SetHeader or SetColumns, and perhaps
// CreateFooter. It fills the list with DeleteAllRows(TRUE), AddRow for each row, and Refresh.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/Lifetime.h"
#include "ui/controls/SimpleCombox.h"
#include "ui/engine/Events.h"
#include "ui/list/ListFooter.h"
#include "ui/list/ListSort.h"
#include "ui/list/ListTypes.h"

// The style bits of CCommonList::Create.
constexpr int kListHeader = 2;
constexpr int kListCheckBoxes = 4;
constexpr int kListSortButtons = 8;

// The modes of CCommonList::RemoveRowsByCheck.
enum ListRemoveMode : int { kRemoveAllRows = 0, kRemoveCheckedRows = 1, kRemoveUncheckedRows = 2 };

class CCommonList final : public CPlexaEventSink, public ISelectCallback {
 public:
  CCommonList();
  CCommonList(const CCommonList&) = delete;
  CCommonList& operator=(const CCommonList&) = delete;
  ~CCommonList();

  // Once. After FALSE the list shows nothing, and every operation is still safe.
  BOOL Create(IplexaContainer* parent, const RECT* rect, int style);

  // Columns: plain ones first, then those with a descriptor. FALSE for a list without a header.
  BOOL SetHeader(const ListHeader& titles, BOOL relayout);
  BOOL SetColumns(const ListHeader& titles, const std::vector<ListColumn>& columns);
  BOOL AddColumn(const ListHeader& titles, const ListColumn& column);
  BOOL SetHeaderEqualWidths(const std::vector<CString>& titles);
  CString GetColumnTitle(int column) const;

  // Stores the row, and shows it unless the page is full. `resort` ends with Refresh.
  void AddRow(const ListRow& cells, BOOL resort, BOOL checked);
  void AddRows(const std::vector<ListRow>& rows);
  // Removes the rows shown; with `all`, the stored ones too.
  void DeleteAllRows(BOOL all);
  // Removes shown rows that have a check box, from the store as well.
  void RemoveRowsByCheck(int mode);
  // Shows these rows of the store in place of the present ones.
  void ShowStoredRows(RowRange range);
  // Changes what a text cell shows, not the row's texts.
  void SetCellText(int row, int column, const CString& text);
  // Sorts again and lays the rows out.
  void Refresh();
  // For an owner that hands the list its window's end: the header's elements stop reporting. 0.
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

  // The rows shown, in the order shown.
  int CountRows(BOOL checkedOnly) const;
  void GetAllRows(std::vector<ListRow>& out) const;
  // FALSE, with `out` untouched, for a list without check boxes.
  BOOL GetCheckedRows(std::vector<ListRow>& out) const;

  void SetAllRowsChecked(int state);
  // Sets the check-all box when a whole page was added checked.
  void UpdateCheckAllBox();
  // Sets the check-all box when there are rows and all are checked now.
  void SyncCheckAllBox();

  BOOL SortByColumn(int column, BOOL ascending);
  BOOL ApplySavedSort();

  // With `localPaging` the footer pages through m_rowStore; without, the owner fetches each page.
  void CreateFooter(IplexaContainer* parent, int pageSize, BOOL localPaging, HWND notifyWindow);
  std::shared_ptr<CListFooter> GetFooter() const { return m_pFooter; }
  void ShowFooter(BOOL show);

  // For the icons that change data: Set affects the rows added later, Apply those shown.
  void SetOperationsEnabled(BOOL enabled) { m_bOperationsEnabled = enabled; }
  void ApplyOperationsEnabled();

  // With 1, a row whose first text starts with "S" is shown marked, and without the "S".
  void SetMarkRowsByPrefix(int mark) { m_bMarkRowsByPrefix = mark; }
  // The column whose cells show their whole text as a tool tip; for the rows added later.
  void SetTipColumn(int column) { m_nTipColumn = column; }
  void SetSelectItemCallback(IListSelectItemCallback* callback) { m_pSelectCallback = callback; }
  // A row that holds one of these names offers the allow-use icon in place of its column's.
  const std::map<CString, DeviceTypeInfo>& GetDeviceTypeNames() const;
  void SetCheckedCount(int count) { m_nCheckedCount = count; }
  int GetCheckAllState() const { return m_nCheckAllState; }
  bool IsBusy() const { return m_bBusy; }
  // Tells the owner at once of the check changes that are still on their way to it. An owner
  // calls it before it acts on what is checked: the user's next click may overtake them.
  void DeliverCheckReports();

  // Kept for the interface: nothing in the program calls these.
  int GetMarkRowsByPrefix() const { return m_bMarkRowsByPrefix; }
  void SetFilling(BYTE filling) { m_bFilling = filling; }

  std::vector<ListRow> m_rowStore;  // Every row added, also those beyond the page shown.
  HWND m_hOwnerWnd = nullptr;       // Gets UM_LIST_CHECK_CHANGED and UM_LIST_BEFORE_ACTION.
  bool m_bAdviseRows = false;       // Hear the rows' own events; a tip column implies it.
  bool m_bBusy = false;             // While the owner fills the list, the footer takes no click.

 private:
  struct Row;
  struct Operation;
  struct CheckReport {
    int state;
    std::optional<ListRow> cells;  // None for the check-all box.
  };

  // CommonList.cpp
  void ShowRow(const ListRow& cells, BOOL checked, size_t storeIndex);
  void UnadviseRows();
  void RemoveRows(const std::vector<std::shared_ptr<Row>>& rows);
  void RemoveFromBody(const std::vector<std::shared_ptr<Row>>& rows);
  size_t FindInStore(const ListRow& cells, size_t guess, const std::vector<bool>& taken = {}) const;
  std::vector<std::shared_ptr<Row>> GetRows() const;
  std::shared_ptr<Row> FindRow(IplexaElement* element) const;
  void SetCheckAllBox(bool checked);

  // CommonListFrame.cpp
  void LoadImages();
  BOOL CreateBody();
  BOOL CreateHeader();
  void DestroyElements();
  void AddHeaderCell(int width, const CString& title);
  int AddHeaderTitle(IplexaContainer* cell, const RECT& content, const CString& title);
  void AddSortButton(IplexaContainer* cell, const RECT& rect);

  // CommonListCells.cpp
  void BuildCells(Row& row, BOOL checked);
  RECT CellRect(int width) const;
  RECT IconRect(int x) const;
  CComPtr<IplexaPanel> AppendCell(Row& row, int width);
  CComPtr<IplexaButton> AppendCheckBox(IplexaContainer* parent, const RECT& rect, int id,
                                       CAtlAdviser& adviser);
  void AppendIcon(Row& row, IplexaContainer* cell, const ListColumn& column,
                  const Operation& operation, int x);
  void BuildTextCell(Row& row, const CString& text, bool marked);
  void BuildRowCheckBox(Row& row, const CString& caption, BOOL checked, bool marked);
  void BuildColumnCell(Row& row, const ListColumn& column, int index);
  void BuildCheckBoxCell(Row& row, IplexaContainer* cell, const ListColumn& column,
                         const CString& text);
  void BuildComboCell(Row& row, IplexaContainer* cell, const ListColumn& column, int index);
  CString GetOperationText(const ListRow& cells, int index) const;
  void BuildOperationCell(Row& row, IplexaContainer* cell, const ListColumn& column,
                          const CString& text);
  void BuildLink(Row& row, IplexaContainer* cell, const ListColumn& column, const CString& text,
                 int x);

  // CommonListEvents.cpp
  UINT OnElementEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender) override;
  void OnCommand(IplexaElement* sender);
  void OnCheckAllClick();
  void OnSortClick(IplexaElement* sender);
  void OnCheckBoxCellClick(const Row& row, IplexaElement* sender);
  void OnOperationClick(const std::shared_ptr<Row>& row, IplexaElement* sender, int code);
  void ReportCheckChanged(int state, const ListRow* cells);
  int OnSelect(const CString& text, UINT_PTR cookie, CSimpleCombox* combo) override;
  void OnNotify(const NMHDR& notification, IplexaElement* sender);

  CComPtr<IplexaContainer> m_spParent;
  CComPtr<IplexaPanel> m_spFrame;  // The parent of header and body.
  CComPtr<IplexaList> m_spBody;
  CComPtr<IplexaSplitter> m_spHeader;
  CComPtr<IplexaButton> m_spCheckAll;
  CAtlAdviser m_headerAdviser;
  RECT m_rcList{};
  int m_nStyle = kListHeader;

  int m_nColumnCount = 0;
  int m_nHeaderRight = 0;
  int m_nCellWidth = 60;  // Until the body fits the cell under its header cell.
  int m_nContentInset = 8;
  std::vector<ListColumn> m_columns;  // Describe the last columns.

  std::map<std::wstring_view, ImageId> m_images;
  CComPtr<IplexaTheme> m_spMarkedTheme;

  // The rows shown, by their elements. A handler shares its row, which the owner may remove.
  std::unordered_map<IUnknown*, std::shared_ptr<Row>> m_rows;
  std::shared_ptr<CListFooter> m_pFooter;

  CComObjectGlobal<CListSort> m_sorter;
  std::vector<std::pair<CComPtr<IplexaButton>, int>> m_sortButtons;  // With the column.
  int m_nSortColumn = -1;
  BOOL m_bSortAscending = TRUE;

  int m_nTipColumn = -1;
  int m_nCheckedCount = 0;   // Rows added checked since the last refill; clicks do not count.
  int m_nCheckAllState = 0;  // Set by a click on the check-all box alone; a refill clears it.
  bool m_bFilling = false;   // Rows are shown without being stored.
  int m_bMarkRowsByPrefix = 0;
  BOOL m_bOperationsEnabled = TRUE;
  IListSelectItemCallback* m_pSelectCallback = nullptr;
  std::deque<CheckReport> m_checkReports;  // Oldest first.
  Lifetime m_lifetime;
};
