// What a list and its owner say to each other. Everything happens on the UI thread, and a receiver
// may run a modal loop, refill the list or destroy it.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/window/String.h"

class CCommonList;

// The texts of a row: text i belongs to column i. Texts beyond the last column are kept unseen.
using ListRow = std::vector<CString>;

// The title and width of each plain column.
using ListHeader = std::vector<std::pair<CString, int>>;

// To the list's owner window. wParam is the box's new state, and lParam the number of a copy of the
// row's texts in LiveRequests<ListRow>, live until the handler returns, whatever becomes of the
// row. The check-all box comes with no texts, and also as a number: any program can post the
// message, and any other number is no report of the list.
constexpr UINT UM_LIST_CHECK_CHANGED = WM_USER + 8;   // After the click's handler is done.
constexpr UINT UM_LIST_BEFORE_ACTION = WM_USER + 19;  // A check-box cell; nonzero sets it back.

// Posted to the footer's window, with the zero-based page in lParam.
constexpr UINT UM_LIST_PAGE_CHANGED = WM_USER + 4;
constexpr UINT UM_LIST_PAGE_CHANGED_ALT = WM_USER + 9;

// The codes of IOperatorCallback::OnOperate.
enum ListOperation : int {
  kOperateDelete = 1,  // E_ABORT keeps the row.
  kOperateSelect = 2,  // The row has the new choice; a failure takes it back.
  kOperateDetails = 3,
  kOperateViewFile = 4,
  kOperateAddToWhiteList = 5,
  kOperateAllowRead = 6,
  kOperateAllowReadWrite = 7,
  kOperateLink = 8,
  kOperateAllowUse = 9,
};

struct IOperatorCallback {
  // `row` is good until the call returns.
  virtual HRESULT OnOperate(int code, const ListRow* row, CCommonList* list) = 0;

 protected:
  ~IOperatorCallback() = default;
};

struct IListSelectItemCallback {
  // The user changed a row's check box or the check-all box.
  virtual HRESULT OnListSelectItem() = 0;

 protected:
  ~IListSelectItemCallback() = default;
};

struct IListPageUpdateCallback {
  // `page` is zero-based.
  virtual int OnPageUpdate(int page) = 0;

 protected:
  ~IListPageUpdateCallback() = default;
};

enum ListColumnKind : int {
  kColumnOperations = 0,
  kColumnDelete = 1,
  kColumnCombo = 2,
  kColumnCheckBox = 10,  // Set when the row's text is "true".
};

// A column whose cells are more than text.
struct ListColumn {
  ListColumn(int kind, IOperatorCallback* callback, const std::pair<CString, int>& header)
      : title(header.first), width(header.second), kind(kind), callback(callback) {}
  ListColumn(const CString& operations, IOperatorCallback* callback,
             const std::pair<CString, int>& header)
      : ListColumn(kColumnOperations, callback, header) {
    this->operations = operations;
  }

  CString title;
  int width;
  int kind;
  IOperatorCallback* callback;  // May be null; outlives the list.
  std::vector<CString> items;   // Of a combo box.
  CString operations;           // Keywords such as "OP_DETAILS | OP_VIEW_FILE".
};

struct DeviceTypeInfo {
  int type;
  CString operation;
};
